// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Project2 {

namespace {

// A window manager's frame and title bar, which the window's own size leaves out.
constexpr QSize FrameAllowance(16, 48);

} // namespace

QSize toolWindowSize(QSize wanted, QRect available)
{
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo((available.size() - FrameAllowance).expandedTo(QSize(1, 1)));
}

void fitToolWindow(QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    window.resize(toolWindowSize(wanted, screen ? screen->availableGeometry() : QRect()));
}

} // namespace Project2
