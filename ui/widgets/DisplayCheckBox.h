// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>

namespace Project2 {

// A check box that only shows a state the program sets (checked, unchecked or the third,
// indeterminate one): a click changes nothing, and it takes no keyboard focus.
class DisplayCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DisplayCheckBox(QWidget *parent = nullptr);

    void setTextColor(const QColor &color);
    QColor textColor() const;

protected:
    void nextCheckState() override;
};

} // namespace Project2
