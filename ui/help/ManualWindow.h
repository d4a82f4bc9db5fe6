// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace Project2 {

// «Руководство пользователя»: the user's guide in the window's language, with a picture of each
// window the menus open, built into the program, so it reads the same installed or from the
// build tree and needs no browser. Links to the web open in the default browser.
class ManualWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ManualWindow(QWidget *parent);
};

} // namespace Project2
