// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/window/WindowDriver.h"

#include "ui/MyForm.h"
#include "ui/widgets/ListComboBox.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

namespace Project2::Bench {

// The condition runs on the calling thread inside a nested event loop, so events handled between
// looks can make it true. It should stay true once met, because it is evaluated again for the
// result.
bool runUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
              std::chrono::milliseconds step)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition() || std::chrono::steady_clock::now() >= deadline)
            loop.quit();
    });
    // A condition that already holds returns here without handling a single event.
    if (condition())
        return true;
    // The deadline is only noticed on a tick: with a 5 ms step, a 12 ms timeout ends at about 15
    // ms.
    look.start(step);
    loop.exec();
    // The loop also quits at the deadline, so only a fresh look tells success from timeout.
    return condition();
}

void runFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

void chooseInList(ListComboBox *box, const QString &item)
{
    const int index = box->findText(item);
    if (index < 0)
        throw std::runtime_error("no item " + item.toStdString() + " in " +
                                 box->objectName().toStdString());
    bool closed = false;
    // Connected before the popup opens, so a signal sent while it closes is not missed.
    const auto connection =
        QObject::connect(box, &ListComboBox::listClosed, box, [&closed] { closed = true; });
    box->showPopup();
    box->setCurrentIndex(index);
    box->hidePopup();
    const bool handled = runUntil([&] { return closed; }, std::chrono::seconds(5));
    // The slot writes to a local variable, so it must be gone before this function returns or
    // throws.
    QObject::disconnect(connection);
    if (!handled)
        throw std::runtime_error("the list " + box->objectName().toStdString() + " never closed");
}

void connectWindow(MyForm &window, const QString &port, int baud)
{
    auto find = [&](const char *name) {
        auto *widget = window.findChild<QWidget *>(QString::fromLatin1(name));
        if (!widget)
            throw std::runtime_error(std::string("the window has no ") + name);
        return widget;
    };
    // Port and rate are chosen before the click; either choice throws if its item is not listed.
    chooseInList(qobject_cast<ListComboBox *>(find("cmbCommPort")), port);
    chooseInList(qobject_cast<ListComboBox *>(find("cmbCommSpeed")), QString::number(baud));
    qobject_cast<QAbstractButton *>(find("buttonConnect"))->click();
    if (!runUntil([&] { return window.VexoModbus.Connected() && window.VexoModbus.bConnectStatus; },
                  std::chrono::seconds(10)))
        throw std::runtime_error("the window did not connect: " +
                                 describe(window.VexoModbus.Status()));
}

} // namespace Project2::Bench
