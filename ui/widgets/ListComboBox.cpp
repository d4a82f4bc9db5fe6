#include "ui/widgets/ListComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>

namespace Project2 {

ListComboBox::ListComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    // The list can also vanish without hidePopup(), when the desktop closes every popup.
    view()->window()->installEventFilter(this);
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
    // A choice in the list becomes the current index only after the list has been hidden; the
    // close is reported once that has happened.
    QMetaObject::invokeMethod(this, &ListComboBox::listClosed, Qt::QueuedConnection);
}

} // namespace Project2
