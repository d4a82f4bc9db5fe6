// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/DisplayCheckBox.h"

namespace Project2 {

DisplayCheckBox::DisplayCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setTristate(true);
    setFocusPolicy(Qt::NoFocus);
}

void DisplayCheckBox::setTextColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::WindowText, color);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(colours);
}

QColor DisplayCheckBox::textColor() const
{
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void DisplayCheckBox::nextCheckState()
{
    // The state belongs to the ballast; the user cannot change it.
}

} // namespace Project2
