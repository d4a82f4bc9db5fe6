// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/support/WindowWithSim.h"

#include "model/RegisterMap.h"
#include "tests/support/WaitUntil.h"
#include "ui/LastConnection.h"
#include "ui/widgets/ListComboBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

namespace Project2::Test {

// Drives the real window against a simulator process the way a user does, by clicks, keys and list
// choices. The fixture builds a fresh MyForm for each test in SetUp, and connectToSim then chains
// the port choice, the button and the waits. Those waits go through pumpUntil, which runs the
// event loop itself, since the window could not react if the test merely slept. Register cells and
// the remembered connection outlive a window, so they are reset before the next one is built.
bool pumpUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    return waitUntil(
        [&] {
            // Events are handled before the condition is looked at, so it sees their effects; the
            // 5 ms limit keeps a busy queue from holding up the check for long.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return condition();
        },
        timeout);
}

void clearCells()
{
    for (const auto &named : RegisterMap::AllCells) {
        named.cell->DiscardPendingWrite();
        named.cell->bHoldRead = false;
    }
}

void chooseInList(ListComboBox *box, int index)
{
    bool closed = false;
    // Connected before the list opens, so that a close notification arriving at any later moment
    // is caught.
    const auto connection =
        QObject::connect(box, &ListComboBox::listClosed, box, [&closed] { closed = true; });
    box->showPopup();
    box->setCurrentIndex(index);
    box->hidePopup();
    const bool handled = pumpUntil([&] { return closed; });
    // The lambda holds a reference to the local flag, so the connection must end before this
    // function returns; a later closing of the list would otherwise write to a dead variable.
    QObject::disconnect(connection);
    EXPECT_TRUE(handled) << "the list of " << box->objectName().toStdString() << " never closed";
}

void typeNumber(QWidget *spinBox, int value)
{
    auto *box = qobject_cast<QAbstractSpinBox *>(spinBox);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // Typing replaces the selection: with 100 shown, typing 7 gives 7, where otherwise the digit
    // would join the old ones.
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
}

MessageBoxCatcher::MessageBoxCatcher()
{
    // A timer fires inside the box's own modal loop too, which is what lets it answer the box.
    QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this] { look(); });
    mTimer.start(5);
}

QString shownText(const QLabel &label)
{
    // Follows the label's own choice of format: "<b>Ready</b>" comes back as "Ready" under
    // RichText or AutoText, but with its tags under PlainText.
    const bool markup = label.textFormat() == Qt::RichText ||
                        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!markup)
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

void MessageBoxCatcher::look()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(top);
        // A box that has been answered may still exist as a hidden top-level widget; skipping it
        // keeps it from being recorded twice.
        if (!box || !box->isVisible())
            continue;
        QStringList shown;
        for (const QLabel *label : box->findChildren<QLabel *>())
            shown << shownText(*label);
        // Recorded before the box is answered, while it is still open.
        mSeen.push_back({box->windowTitle(), box->text(), box->detailedText(), box->icon(),
                         box->standardButtons(), shown});
        // A box without an OK button, such as one with Yes and No, is dismissed by reject() so
        // that its modal loop still ends.
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
}

WindowWithSim::WindowWithSim(std::vector<std::string> simArgs, QStringList otherPorts, SimLine line,
                             FormTiming timing)
    : sim(line, std::move(simArgs))
    , mOtherPorts(std::move(otherPorts))
    , mTiming(timing)
{}

WindowWithSim::~WindowWithSim()
{
    // The window is null if SetUp never built it. The cells are cleared only after it is
    // destroyed, so nothing it leaves in them while closing reaches the next test.
    if (window)
        window->close();
    window.reset();
    clearCells();
}

void WindowWithSim::SetUp()
{
    clearCells();
    // Every test's window starts as on a first start.
    LastConnection::forget();
    window = std::make_unique<MyForm>(QStringList{simPort()} + mOtherPorts, mTiming);
    window->show();
}

void WindowWithSim::chooseSimPort()
{
    auto *ports = control<ListComboBox>("cmbCommPort");
    // Paths given on the command line are listed first and shown as given.
    const int index = ports->findText(simPort());
    // A fatal assertion leaves only this helper: the caller carries on unless it checks for the
    // failure itself.
    ASSERT_GE(index, 0) << "the simulator's port is not in the list";
    chooseInList(ports, index);
}

void WindowWithSim::clickConnect()
{
    control<QPushButton>("buttonConnect")->click();
}

void WindowWithSim::typePort(const QString &port)
{
    auto *box = control<ListComboBox>("cmbCommPort");
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), port);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

void WindowWithSim::connectToSim()
{
    chooseSimPort();
    // The same button also disconnects, so with a link already open the click below would close
    // it.
    ASSERT_FALSE(window->VexoModbus.Connected());
    clickConnect();
    // A gateway's address is connected on the exchange thread: the button returns at once.
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.Connected(); }));
    // An open port does not yet mean that the device answers, so this also waits for a received
    // packet with the error flag clear; each of the two waits has its own five seconds.
    ASSERT_TRUE(pumpUntil([&] {
        return window->VexoModbus.RXPackets > 0 && window->VexoModbus.bConnectStatus &&
               !window->VexoModbus.bErrorStatus;
    })) << describe(window->VexoModbus.Status());
}

} // namespace Project2::Test
