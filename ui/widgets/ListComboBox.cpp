#include "ui/widgets/ListComboBox.h"

#include <QAbstractItemView>
#include <QEvent>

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
