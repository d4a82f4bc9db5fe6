// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QScrollBar>

namespace Project2 {

// A scroll bar that tells its handler about the user's moves only, each with the value it settled
// on.
//
// scrolled(value) follows every user action (arrow click or key, track click, each drag step,
// the wheel) once the bar holds its new value, and once more at the end of a mouse gesture.
// mouseCaptureReleased() follows when the mouse button that began a gesture is released, or when
// the gesture is cut short because the bar was hidden or disabled under the pointer, so a hold
// taken at the start of a drag is always let go. A value set by the program raises neither.
// The wheel moves only a focused bar: scrolling the window past it must not change the lamp.
// Only the buttons the bar answers (left, and middle where the style jumps to it) begin a
// gesture; the bar has no context menu.
class SettledScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit SettledScrollBar(QWidget *parent = nullptr);

    // True from the press that begins a mouse gesture until its button is released.
    bool gestureActive() const noexcept { return mGestureButton != Qt::NoButton; }

signals:
    void scrolled(int value);
    void mouseCaptureReleased();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onActionTriggered(int action);
    bool beginsGesture(const QMouseEvent *event) const;
    void loseCapture();

    int mEventDepth = 0;
    bool mActed = false;
    bool mGestureEnded = false;
    bool mCaptureLost = false;
    Qt::MouseButton mGestureButton = Qt::NoButton;
};

} // namespace Project2
