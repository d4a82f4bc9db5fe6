// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>

namespace Project2 {

// A list-only combo box that says when its list opens and closes.
//
// listOpened() comes before the list is shown, so a handler may refill the items (the port scan
// does). listClosed() comes once per opening, however the list went away, and only after a choice
// made in the list has become the current index: the handler reads the new selection.
// Opening and closing without a choice changes no index.
//
// A closed box also changes under the user's hand: the arrow keys, a typed letter and the wheel
// pick another item without any list. chosenWhileClosed() reports such a choice once it is the
// current index, so that what the box shows can be taken at once; a choice made in the open
// list is reported by listClosed() only.
class ListComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ListComboBox(QWidget *parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

    bool listOpen() const noexcept { return mOpen; }

    // How a current text too long for the closed box is shortened; Qt::ElideNone (the default)
    // cuts it off at the right. The open list always shows whole items.
    void setTextElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode textElideMode() const noexcept { return mElideMode; }
    // The text the closed box draws.
    QString shownText() const;

signals:
    void listOpened();
    void listClosed();
    void chosenWhileClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void closed();
    void onActivated();

    bool mOpen = false;
    bool mClosePending = false; // listClosed() is on its way
    Qt::TextElideMode mElideMode = Qt::ElideNone;
};

} // namespace Project2
