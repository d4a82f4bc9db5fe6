// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QScrollArea>
#include <QSize>

#include <memory>

class QWidget;

namespace Project2 {

// The form keeps its exact size and layout on every screen. Where the screen's free area is
// smaller (a 1366 x 768 laptop, a scale factor of 1.5), the form is shown inside a scrolling
// window of the size that fits, instead of running off the screen with its flags, hours and
// status line.
class ScreenFit : public QScrollArea
{
public:
    // The size of the window that shows `form` within `available` (a screen's free area): the
    // form's own size when it fits, otherwise as much as fits with room for the scroll bars.
    static QSize windowSize(QSize form, QSize frameExtra, QRect available);
    static bool fits(QSize form, QSize frameExtra, QRect available);

    // Shows `form` on `available`: on its own when it fits, otherwise in a ScreenFit, which is
    // returned (the caller keeps it while the form lives; the form is not its to delete).
    static std::unique_ptr<ScreenFit> present(QWidget &form, QRect available);

    explicit ScreenFit(QWidget &form);
    ~ScreenFit() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &mForm;
};

} // namespace Project2
