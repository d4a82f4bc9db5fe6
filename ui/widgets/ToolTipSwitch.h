// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Project2 {

// One switch for every tooltip of a window. While off, no tooltip of the window is shown (one on
// screen goes away at once); the texts stay on their controls, so switching on brings them back.
// Off when created. The lists the window's combo boxes open are the window's too.
class ToolTipSwitch : public QObject
{
    Q_OBJECT

public:
    explicit ToolTipSwitch(QWidget *window, QObject *parent = nullptr);

    void setActive(bool active);
    bool isActive() const noexcept { return mActive; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(const QWidget *control) const;

    QPointer<QWidget> mWindow;
    bool mActive = false;
};

} // namespace Project2
