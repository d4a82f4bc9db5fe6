#include "ui/widgets/ToolTipSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace Project2 {

ToolTipSwitch::ToolTipSwitch(QWidget *window, QObject *parent)
    : QObject(parent)
    , mWindow(window)
{
    // Tooltip requests go to the control under the pointer; one filter on the application sees
    // them all before any control does.
    qApp->installEventFilter(this);
}

void ToolTipSwitch::setActive(bool active)
{
    mActive = active;
    if (!active)
        QToolTip::hideText();
}

bool ToolTipSwitch::eventFilter(QObject *watched, QEvent *event)
{
    if (!mActive && event->type() == QEvent::ToolTip && mWindow != nullptr) {
        auto *control = qobject_cast<QWidget *>(watched);
        if (control != nullptr && control->window() == mWindow)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Project2
