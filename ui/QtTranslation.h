// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QCoreApplication;

namespace Project2 {

// Qt's own texts (context menus of the edit and number boxes, standard buttons) in Russian, like
// the window around them. Debian ships them in qt6-translations-l10n. False, with the texts left
// in English, when that file is not installed.
bool installQtRussianTexts(QCoreApplication &app);

} // namespace Project2
