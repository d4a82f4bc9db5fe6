// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ScreenFit.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace Project2 {

namespace {

// What a window manager's frame usually takes around a window, before the window exists to ask.
const QSize TypicalFrame(16, 40);

} // namespace

bool ScreenFit::fits(QSize form, QSize frameExtra, QRect available)
{
    return form.width() + frameExtra.width() <= available.width() &&
           form.height() + frameExtra.height() <= available.height();
}

QSize ScreenFit::windowSize(QSize form, QSize frameExtra, QRect available)
{
    if (fits(form, frameExtra, available))
        return form;
    return {std::min(form.width(), available.width() - frameExtra.width()),
            std::min(form.height(), available.height() - frameExtra.height())};
}

std::unique_ptr<ScreenFit> ScreenFit::present(QWidget &form, QRect available)
{
    const QSize size = form.size();
    if (fits(size, TypicalFrame, available)) {
        form.show();
        return {};
    }
    auto window = std::make_unique<ScreenFit>(form);
    // The scroll bars take their room from the form's view, not from the screen.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize room = available.size() - TypicalFrame;
    QSize wanted = windowSize(size, TypicalFrame, available);
    if (wanted.width() < size.width())
        wanted.rheight() = std::min(room.height(), size.height() + bar);
    if (wanted.height() < size.height())
        wanted.rwidth() = std::min(room.width(), size.width() + bar);
    window->resize(wanted);
    window->move(available.topLeft());
    window->show();
    return window;
}

ScreenFit::ScreenFit(QWidget &form)
    : mForm(form)
{
    setWindowTitle(form.windowTitle());
    setWindowIcon(form.windowIcon());
    connect(&form, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(&form);
    form.show();
    form.installEventFilter(this);
}

// The form belongs to whoever made it; it leaves this window before the window goes.
ScreenFit::~ScreenFit()
{
    takeWidget();
}

// Closing the window is closing the form: it stops its session and saves what it keeps.
void ScreenFit::closeEvent(QCloseEvent *event)
{
    if (!mForm.isVisible() || mForm.close())
        event->accept();
    else
        event->ignore();
}

// The form closed itself («Выход»): the window around it goes with it.
bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &mForm && event->type() == QEvent::Hide && isVisible())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}

} // namespace Project2
