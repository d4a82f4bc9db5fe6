// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Where the file dialogs start: the folder the user last saved or opened a file in, whichever
// dialog it was, remembered between runs; the home folder before the first time.
namespace Project2::LastFolder {

// `fileName` in the remembered folder, as a dialog's starting path.
QString pathFor(const QString &fileName = {});
// The folder of a path the user chose in a dialog; an empty path (a cancelled dialog) changes
// nothing.
void remember(const QString &chosenPath);

} // namespace Project2::LastFolder
