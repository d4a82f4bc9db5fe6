// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/ListComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace Project2 {

ListComboBox::ListComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    // The list can also vanish without hidePopup(), when the desktop closes every popup.
    view()->window()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, &ListComboBox::onActivated);
}

void ListComboBox::onActivated()
{
    // A choice in the list arrives here too, just after the list went away.
    if (!mOpen && !mClosePending)
        emit chosenWhileClosed();
}

void ListComboBox::showPopup()
{
    emit listOpened();
    mOpen = true;
    view()->setFont(font());
    // The face is narrow; the list shows whole names (a port path is long).
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                            view()->verticalScrollBar()->sizeHint().width());
    QComboBox::showPopup();
}

void ListComboBox::setTextElideMode(Qt::TextElideMode mode)
{
    mElideMode = mode;
    update();
}

QString ListComboBox::shownText() const
{
    if (mElideMode == Qt::ElideNone)
        return currentText();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the label one pixel in from each side of the edit field.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(currentText(), mElideMode, field.width() - 2);
}

void ListComboBox::paintEvent(QPaintEvent *event)
{
    if (mElideMode == Qt::ElideNone) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ListComboBox::hidePopup()
{
    QComboBox::hidePopup();
    closed();
}

bool ListComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == view()->window())
        closed();
    return QComboBox::eventFilter(watched, event);
}

void ListComboBox::closed()
{
    if (!mOpen)
        return;
    mOpen = false;
    mClosePending = true;
    // A choice in the list becomes the current index only after the list has been hidden; the
    // close is reported once that has happened.
    QMetaObject::invokeMethod(
        this,
        [this] {
            mClosePending = false;
            emit listClosed();
        },
        Qt::QueuedConnection);
}

} // namespace Project2
