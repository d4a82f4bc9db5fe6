// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The connection panel of the real window against the simulator on a pty: choosing a port and
// line settings, connecting, a failed connect's error box, the address taking effect at once,
// the defaults button, the status line, and closing the window while connected.
#include "link/ModbusClient.h"
#include "link/VexoModbusClass.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/LastConnection.h"
#include "ui/widgets/ListComboBox.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/UserSpinBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

#include <sstream>

using namespace Project2;
using namespace Project2::Test;

namespace {

// Tests wait for this text rather than for the black colour as proof of an answered request,
// because the empty status line of a closed port is black too.
const QString GoodNews = QStringLiteral("Данные получены успешно");

// The simulator's count of requests it has heard.
long requestsHeard(SimProcess &sim)
{
    // The reply is read as words parted by white space, so the position of the count among the
    // other figures does not matter.
    std::istringstream stats(sim.command("stats"));
    std::string word;
    // rfind with position 0 matches only at the start of the word, and substr(9) skips the nine
    // characters of "requests=": "requests=42" gives 42.
    while (stats >> word)
        if (word.rfind("requests=", 0) == 0)
            return std::stol(word.substr(9));
    // ADD_FAILURE marks the test as failed but lets it run on, so a value still has to be
    // returned; -1 cannot be mistaken for a real count.
    ADD_FAILURE() << "no request count in the simulator's stats";
    return -1;
}

} // namespace

// Base fixture for the tests of the panel. The accessors look their control up on each call
// instead of keeping a pointer, which lets a test replace `window` halfway, as
// TheNextStartOffersTheLastLineSettings does, and go on using them. The two expect functions
// describe the closed and the open panel; they use EXPECT, so one wrong control does not hide the
// others.
class ConnectionPanel : public WindowWithSim
{
protected:
    using WindowWithSim::WindowWithSim;

    ListComboBox *ports() const { return control<ListComboBox>("cmbCommPort"); }
    ListComboBox *speed() const { return control<ListComboBox>("cmbCommSpeed"); }
    ListComboBox *stopBits() const { return control<ListComboBox>("cmbCommStopBits"); }
    ListComboBox *parity() const { return control<ListComboBox>("cmbCommParity"); }
    UserSpinBox *address() const { return control<UserSpinBox>("numericUpDownMbAdr"); }
    PictureButton *connectButton() const { return control<PictureButton>("buttonConnect"); }
    QWidget *serviceButton() const { return control("buttonInputService"); }

    QColor statusColour() const
    {
        // The colour is read from the label's palette, so it follows what the refresh has set
        // there; after a change of status a test has to pump events before it asks.
        return control("labelSoftState")->palette().color(QPalette::WindowText);
    }

    // The panel as the user sees it in one of its states.
    void expectReady() const
    {
        for (QWidget *box : {static_cast<QWidget *>(ports()), static_cast<QWidget *>(speed()),
                             static_cast<QWidget *>(stopBits()), static_cast<QWidget *>(parity())})
            EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_TRUE(connectButton()->isEnabled());
        // The picture tells which way the button acts: 0 while the port is closed, 1 while it is
        // open. The button itself is enabled in both states, since the same click connects and
        // disconnects.
        EXPECT_EQ(connectButton()->imageIndex(), 0);
        EXPECT_FALSE(serviceButton()->isEnabled());
        EXPECT_FALSE(window->VexoModbus.Connected());
    }
    void expectConnected() const
    {
        for (QWidget *box : {static_cast<QWidget *>(ports()), static_cast<QWidget *>(speed()),
                             static_cast<QWidget *>(stopBits()), static_cast<QWidget *>(parity())})
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_TRUE(connectButton()->isEnabled());
        EXPECT_EQ(connectButton()->imageIndex(), 1);
        EXPECT_TRUE(serviceButton()->isEnabled());
        // Connected() says that the port is open, not that a device answers: in AddressChange it
        // holds while RXPackets is still 0. Tests that need an answer wait for the status text or
        // the received count as well.
        EXPECT_TRUE(window->VexoModbus.Connected());
    }
};

// ---- port list and line settings -------------------------------------------------------------

TEST_F(ConnectionPanel, OpensReadyOnTheFirstPortWithTheDefaultLineSettings)
{
    EXPECT_EQ(ports()->currentIndex(), 0);
    EXPECT_EQ(ports()->currentText(), simPort());
    EXPECT_EQ(speed()->currentText(), "9600");
    EXPECT_EQ(stopBits()->currentText(), "1");
    EXPECT_EQ(parity()->currentText(), "None");
    EXPECT_EQ(address()->value(), 100);
    expectReady();

    // The refresh runs with no port open: an empty status line in black and nothing counted.
    ASSERT_TRUE(pumpUntil([&] { return text("labelRXTXPackets") == "0/0"; }));
    EXPECT_EQ(text("labelSoftState"), "");
    EXPECT_EQ(statusColour(), QColor(Qt::black));
}

TEST_F(ConnectionPanel, AListClosedWithoutAPortDisablesConnectingUntilOneIsChosen)
{
    // Index -1 is Qt's "no current item". Without a port the line settings mean nothing, so they
    // are expected empty as well as disabled, while the port box stays usable as the way back.
    chooseInList(ports(), -1);
    EXPECT_FALSE(connectButton()->isEnabled());
    for (ListComboBox *box : {speed(), stopBits(), parity()}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    }
    EXPECT_TRUE(ports()->isEnabled());
    EXPECT_TRUE(address()->isEnabled());

    chooseSimPort();
    // The boxes stood at -1 a moment ago, so choosing a port has to fill them again and not merely
    // enable them.
    EXPECT_EQ(speed()->currentText(), "9600");
    expectReady();
}

class ConnectionPanelTwoPorts : public ConnectionPanel
{
protected:
    // The second port is a path that does not exist. It can be listed and chosen like the
    // simulator's, which comes first at index 0, but connecting to it fails.
    ConnectionPanelTwoPorts()
        : ConnectionPanel({}, {QStringLiteral("/nonexistent/vexo-port")})
    {}
};

TEST_F(ConnectionPanelTwoPorts, ARescanKeepsTheChosenPort)
{
    const int second = ports()->findText("/nonexistent/vexo-port");
    // ASSERT, because findText gives -1 for a missing entry and choosing -1 would test the empty
    // choice instead.
    ASSERT_EQ(second, 1);
    chooseInList(ports(), second);
    // Opening the list scans again; closing it without a new choice keeps the port.
    chooseInList(ports(), ports()->currentIndex());
    EXPECT_EQ(ports()->currentIndex(), second);
    EXPECT_EQ(ports()->itemText(0), simPort());
}

// A closed box changes under a key, a typed letter or the wheel; connecting then uses what it
// shows.
TEST_F(ConnectionPanelTwoPorts, WhatAClosedBoxShowsIsWhatConnectingUses)
{
    // Sends one wheel event straight to the box, so neither focus nor the real pointer position
    // matters. A delta of 120 is one notch of a common wheel; a negative one turns it down, to the
    // next entry. sendEvent delivers at once and does not take ownership, so the event can live on
    // the stack.
    const auto wheel = [](ListComboBox *box, int delta) {
        const QPoint centre = box->rect().center();
        QWheelEvent event(centre, box->mapToGlobal(centre), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    };
    const auto wheelDown = [wheel](ListComboBox *box) { wheel(box, -120); };
    const auto wheelUp = [wheel](ListComboBox *box) { wheel(box, 120); };
    const auto keyDown = [](ListComboBox *box) { QTest::keyClick(box, Qt::Key_Down); };
    struct Round
    {
        // One way of changing each of the three boxes, then the texts they must show afterwards.
        std::function<void(ListComboBox *)> speed, stopBits, parity;
        const char *speedShown, *stopBitsShown, *parityShown;
    };
    // Each round starts from what the previous one left, so their order matters. The speed goes
    // from 9600 by Down to 14400, by typing "5" to 57600 and by the wheel to 76800; the stop bits
    // go 1, 2, 1, 2 and the parity None, Even, Odd, None. Over the rounds each box is changed once
    // by key, once by letter and once by wheel.
    const Round rounds[] = {
        {keyDown, [](ListComboBox *b) { QTest::keyClicks(b, "2"); }, wheelDown, "14400", "2",
         "Even"},
        {[](ListComboBox *b) { QTest::keyClicks(b, "5"); }, wheelUp, keyDown, "57600", "1", "Odd"},
        {wheelDown, keyDown, [](ListComboBox *b) { QTest::keyClicks(b, "N"); }, "76800", "2",
         "None"},
    };
    for (const Round &round : rounds) {
        round.speed(speed());
        round.stopBits(stopBits());
        round.parity(parity());
        ASSERT_EQ(speed()->currentText(), round.speedShown);
        ASSERT_EQ(stopBits()->currentText(), round.stopBitsShown);
        ASSERT_EQ(parity()->currentText(), round.parityShown);

        clickConnect();
        ASSERT_TRUE(window->VexoModbus.Connected());
        // The link is compared with the box itself and not with the table, so a box that changed
        // its text without telling the panel would be caught here.
        EXPECT_EQ(window->VexoModbus.Baudrate, speed()->currentText().toInt());
        EXPECT_EQ(window->VexoModbus.StopBits,
                  stopBits()->currentIndex() == 1 ? SerialStopBits::Two : SerialStopBits::One);
        EXPECT_EQ(window->VexoModbus.Parity, parity()->currentIndex() == 0   ? SerialParity::None
                                             : parity()->currentIndex() == 1 ? SerialParity::Even
                                                                             : SerialParity::Odd);
        // The boxes are disabled while connected, so the link must be closed before the next round
        // can change them.
        clickConnect();
        ASSERT_FALSE(window->VexoModbus.Connected());
    }

    // The port box: the busy-port box names the port the user sees chosen.
    ASSERT_EQ(ports()->currentText(), simPort());
    QTest::keyClick(ports(), Qt::Key_Down);
    ASSERT_EQ(ports()->currentText(), "/nonexistent/vexo-port");
    // The catcher has to exist before the click, since the failing connect shows its box while the
    // click is being handled.
    MessageBoxCatcher boxes;
    clickConnect();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen().front().text, "Возможно /nonexistent/vexo-port занят");
}

TEST_F(ConnectionPanelTwoPorts, TheNextStartOffersTheLastLineSettings)
{
    const QString other = QStringLiteral("/nonexistent/vexo-port");
    auto *tipSwitch = control<QCheckBox>("checkBox1");
    // A first start: the factory settings.
    EXPECT_EQ(ports()->currentText(), simPort());
    EXPECT_EQ(speed()->currentText(), "9600");
    EXPECT_EQ(address()->value(), 100);
    EXPECT_TRUE(tipSwitch->isChecked());

    chooseInList(ports(), ports()->findText(other));
    chooseInList(speed(), speed()->findText("19200"));
    chooseInList(stopBits(), 1);
    chooseInList(parity(), 1);
    typeNumber(address(), 42);
    tipSwitch->click();
    // Closing has to leave the settings stored: make_unique below builds the next window before
    // the assignment destroys this one, so saving only in the destructor would come too late.
    window->close();

    const auto expectRemembered = [&](const QString &port) {
        // The switch is looked up again because the earlier pointer belonged to the window that
        // has been replaced. The accessors need no such care.
        tipSwitch = control<QCheckBox>("checkBox1");
        EXPECT_EQ(ports()->currentText(), port);
        EXPECT_EQ(speed()->currentText(), "19200");
        EXPECT_EQ(stopBits()->currentText(), "2");
        EXPECT_EQ(parity()->currentText(), "Even");
        EXPECT_EQ(address()->value(), 42);
        EXPECT_FALSE(tipSwitch->isChecked());
    };
    window = std::make_unique<MyForm>(QStringList{simPort(), other});
    expectRemembered(other);
    window->close();

    // The remembered port is gone: the scan chooses as it always does, the rest stays.
    window = std::make_unique<MyForm>(QStringList{simPort()});
    // Passing through a second close also shows that settings which were only loaded, and not
    // changed by the user, are kept.
    expectRemembered(simPort());
    // And the line really is opened with them.
    clickConnect();
    ASSERT_TRUE(window->VexoModbus.Connected());
    EXPECT_EQ(window->VexoModbus.Baudrate, 19200);
    EXPECT_EQ(window->VexoModbus.Parity, SerialParity::Even);
    EXPECT_EQ(window->VexoModbus.StopBits, SerialStopBits::Two);
    EXPECT_EQ(window->VexoModbus.UnitIdentifier.load(), 42);
}

// A port named on the command line is what this run was started for; a remembered port that is
// still there (a gateway's address is always offered again) does not take its place.
TEST_F(ConnectionPanel, APortNamedAtStartWinsOverTheRememberedOne)
{
    const QString gateway = QStringLiteral("tcp://127.0.0.1:1502");
    typePort(gateway);
    ASSERT_EQ(ports()->currentText(), gateway);
    window->close();

    window = std::make_unique<MyForm>(QStringList{simPort()});
    EXPECT_EQ(ports()->currentText(), simPort());
    EXPECT_NE(ports()->findText(gateway), -1) << "the remembered gateway is still offered";
}

TEST(LastConnection, EntriesNotUnderstoodGiveTheFactorySettings)
{
    // Starts from an empty store, so entries left by an earlier run cannot decide the result; the
    // first comparison fixes that nothing stored equals a default-constructed LastConnection.
    LastConnection::forget();
    EXPECT_EQ(LastConnection::load(), LastConnection{});
    {
        // The block ends the life of this QSettings object, whose destructor writes pending
        // changes out, before load() reads them.
        QSettings settings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
        // These entries can be stored but not used: a rate the panel does not offer, an unknown
        // parity word, three stop bits and address 0. The whole result is compared, so one of them
        // slipping through fails the test.
        settings.setValue("connection/baudRate", 12345);
        settings.setValue("connection/parity", "mark");
        settings.setValue("connection/stopBits", 3);
        settings.setValue("connection/address", 0);
        settings.setValue("connection/port", "");
    }
    EXPECT_EQ(LastConnection::load(), LastConnection{});
    // Removes the bad entries again, so that they do not reach a test that runs later.
    LastConnection::forget();
}

class LongPortName : public ConnectionPanel
{
protected:
    LongPortName()
        : ConnectionPanel({}, {byId()})
    {}
    // Static, because the constructor calls it for the base class's arguments, before the object
    // itself exists.
    static QString byId()
    {
        return QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port7");
    }
};

TEST_F(LongPortName, TheBoxKeepsItsSizeAndShowsTheEndOfTheName)
{
    // Taken before the long name is chosen, so that a box growing to fit its text is noticed.
    const QSize size = ports()->size();
    chooseInList(ports(), ports()->findText(byId()));
    const QString shown = ports()->shownText();
    // The end of the name, with its number, and an ellipsis where the rest was.
    EXPECT_GE(shown.size(), 4) << shown.toStdString();
    // mid(1) drops the ellipsis, which is a single character; what remains must be an unbroken
    // tail of the full name.
    EXPECT_TRUE(byId().endsWith(shown.mid(1))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("port7")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    // The shortened text must fit by its measured width, or the box would cut it a second time and
    // lose the number at the end.
    EXPECT_LE(ports()->fontMetrics().horizontalAdvance(shown), ports()->width());
    EXPECT_EQ(ports()->size(), size);
    EXPECT_EQ(size, QSize(70, 24));

    // The open list shows every name whole.
    ports()->showPopup();
    ASSERT_TRUE(pumpUntil([&] { return ports()->view()->isVisible(); }));
    EXPECT_GE(ports()->view()->viewport()->width(),
              ports()->view()->fontMetrics().horizontalAdvance(byId()));
    ports()->hidePopup();
}

// ---- connect and disconnect ------------------------------------------------------------------

TEST_F(ConnectionPanel, ConnectsWithTheChosenSettingsAndDisconnectsKeepingTheLastStatus)
{
    // 1200 is chosen because its reply timeout, 2500 ms, differs from the 500 ms of the default
    // 9600: the check below would notice a timeout that had not followed the rate.
    chooseInList(speed(), speed()->findText("1200"));
    connectToSim();

    EXPECT_EQ(window->VexoModbus.SerialPort, sim.path());
    EXPECT_EQ(window->VexoModbus.Baudrate, 1200);
    EXPECT_EQ(window->VexoModbus.ConnectionTimeout.load(), 2500);
    EXPECT_EQ(window->VexoModbus.Parity, SerialParity::None);
    EXPECT_EQ(window->VexoModbus.StopBits, SerialStopBits::One);
    EXPECT_EQ(window->VexoModbus.UnitIdentifier.load(), 100);
    expectConnected();

    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    EXPECT_EQ(statusColour(), QColor(Qt::black));
    // Enough passes that a restarted count is told apart from a continued one.
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.TXPackets >= 12; }));
    // The counters run on while the label changes only at a refresh, so the two are compared again
    // and again until they agree at one moment.
    ASSERT_TRUE(pumpUntil([&] {
        return text("labelRXTXPackets") == QStringLiteral("%1/%2")
                                               .arg(window->VexoModbus.TXPackets.load())
                                               .arg(window->VexoModbus.RXPackets.load());
    }));

    clickConnect(); // disconnect
    expectReady();
    EXPECT_FALSE(window->VexoModbus.bConnectStatus);
    EXPECT_FALSE(window->VexoModbus.bErrorStatus);
    const std::uint32_t sent = window->VexoModbus.TXPackets;
    EXPECT_GE(sent, 12u); // a disconnect keeps the counts
    // A condition that is never true makes pumpUntil run the event loop for the whole 600 ms; its
    // false result is expected and ignored.
    pumpUntil([] { return false; }, std::chrono::milliseconds(600)); // a refresh or two
    EXPECT_EQ(text("labelSoftState"), GoodNews);
    EXPECT_EQ(window->VexoModbus.TXPackets, sent);

    clickConnect(); // a connect starts them again
    // At least 12 requests had been sent before. A count that went on could not be lower now,
    // while a restarted one has had time for very few.
    EXPECT_LT(window->VexoModbus.TXPackets, sent);
    expectConnected();
}

TEST_F(ConnectionPanel, ALineHeldTooLongDoesNotStopTheButton)
{
    {
        // Something keeps the line far longer than a request may: the button waits its bounded
        // time and then acts without the lock, in both directions.
        const BusLock held(window->VexoModbus);
        clickConnect();
        expectConnected();
        clickConnect();
        expectReady();
    }
    // Having gone on without the lock, the button released nothing it did not take.
    clickConnect();
    expectConnected();
    // An answer needs the exchange to take the lock again, so this shows that the lock still works
    // after the two clicks that went on without it.
    EXPECT_TRUE(pumpUntil([&] { return window->VexoModbus.RXPackets > 0; }));
}

TEST_F(ConnectionPanel, StopBitsParityAndSpeedReachTheLink)
{
    chooseInList(speed(), speed()->findText("38400"));
    chooseInList(stopBits(), 1);
    chooseInList(parity(), 2);
    EXPECT_EQ(stopBits()->currentText(), "2");
    EXPECT_EQ(parity()->currentText(), "Odd");

    clickConnect();
    ASSERT_TRUE(window->VexoModbus.Connected()) << describe(window->VexoModbus.Status());
    EXPECT_EQ(window->VexoModbus.Baudrate, 38400);
    EXPECT_EQ(window->VexoModbus.ConnectionTimeout.load(), 250);
    EXPECT_EQ(window->VexoModbus.StopBits, SerialStopBits::Two);
    EXPECT_EQ(window->VexoModbus.Parity, SerialParity::Odd);
}

TEST_F(ConnectionPanel, TheStatusLineShowsTroubleInRedWithTheSentCountFirst)
{
    connectToSim();
    ASSERT_EQ(sim.command("silent on"), "ok");
    // Read only after the simulator has confirmed its silence, so that it can serve as the fixed
    // received count for the comparison below.
    const std::uint32_t answered = window->VexoModbus.RXPackets;

    ASSERT_TRUE(
        pumpUntil([&] { return statusColour() == QColor(Qt::red); }, std::chrono::seconds(10)));
    EXPECT_NE(text("labelSoftState"), GoodNews);
    EXPECT_FALSE(text("labelSoftState").isEmpty());
    // Unanswered requests count as sent only.
    ASSERT_TRUE(pumpUntil(
        [&] {
            // The label reads sent/received. With 20 answered, "21/20" is not enough, since one
            // request still waiting for its answer looks the same; "22/20" passes.
            const QStringList counts = text("labelRXTXPackets").split('/');
            return counts.size() == 2 && counts[1].toUInt() == answered &&
                   counts[0].toUInt() > answered + 1;
        },
        std::chrono::seconds(10)))
        << text("labelRXTXPackets").toStdString();

    ASSERT_EQ(sim.command("silent off"), "ok");
    ASSERT_TRUE(
        pumpUntil([&] { return text("labelSoftState") == GoodNews; }, std::chrono::seconds(10)));
    EXPECT_EQ(statusColour(), QColor(Qt::black));
}

TEST_F(ConnectionPanel, ALongStatusLosesItsMiddleAndIsWholeInItsTooltip)
{
    const QString whole = QStringLiteral(
        "Не удалось снова открыть /dev/serial/by-id/"
        "usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_4c3a1f2b9e07ed11-if00-port0 "
        "(адаптер на стенде номер два), соединение закрыто");
    window->VexoModbus.SetStatus(windowStatus(whole, StatusColor::Red));
    auto *status = control<QLabel>("labelSoftState");
    ASSERT_TRUE(pumpUntil([&] { return status->toolTip() == whole; }));
    EXPECT_TRUE(status->text().startsWith("Не удалось снова открыть /dev/"))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().endsWith("соединение закрыто")) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QChar(0x2026)));
    EXPECT_LT(status->x() + status->fontMetrics().horizontalAdvance(status->text()),
              control("label38")->x());
    EXPECT_LT(status->geometry().right(), control("label38")->x());

    // A text that fits is shown whole, with no tooltip repeating it.
    window->VexoModbus.SetStatus(windowStatus(GoodNews, StatusColor::Black));
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    EXPECT_TRUE(status->toolTip().isEmpty());
}

// ---- a connect that fails
// ------------------------------------------------------------------------

class FailedConnect : public ConnectionPanel
{
protected:
    FailedConnect()
        : ConnectionPanel({}, {missingPort(), notATerminal()})
    {}

    static QString missingPort() { return QStringLiteral("/nonexistent/ttyUSB7"); }
    static QString notATerminal()
    {
        // Static, so the directory and its path stay the same for each call and each test and last
        // until the program ends. The constructor, the table of cases and the choice of the port
        // must all get the same path.
        static QTemporaryDir dir;
        const QString path = dir.filePath("plain-file");
        QFile file(path);
        // Only the first call creates the file; later ones find it and just return the path.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("not a port");
        return path;
    }

    // Chooses `port`, presses connect and returns the one box that it showed.
    MessageBoxCatcher::Seen failToConnect(const QString &port)
    {
        chooseInList(ports(), ports()->findText(port));
        MessageBoxCatcher boxes;
        clickConnect();
        EXPECT_EQ(boxes.seen().size(), 1u);
        // EXPECT above does not stop the function, and front() on an empty list is undefined, so
        // an empty box is returned and the caller's checks fail in the ordinary way.
        return boxes.seen().empty() ? MessageBoxCatcher::Seen{} : boxes.seen().front();
    }
};

TEST_F(FailedConnect, ShowsTheBusyPortBoxWithTheSystemsReasonAndLeavesThePanelReady)
{
    // A port another program holds: a second client has the simulator's port open.
    ModbusClient holder;
    holder.SerialPort = sim.path();
    holder.Connect();

    const struct
    {
        QString port;
        const char *reason;
    } cases[] = {
        {simPort(), "открыт другой программой"},
        {missingPort(), "Такого устройства нет"},
        {notATerminal(), "не является терминалом"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        const MessageBoxCatcher::Seen box = failToConnect(c.port);
        EXPECT_EQ(box.title, "Ошибка");
        EXPECT_EQ(box.text, "Возможно " + c.port + " занят");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_TRUE(box.detailedText.contains(QString::fromUtf8(c.reason)))
            << box.detailedText.toStdString();
        expectReady();
        // the status line is not the place for it
        EXPECT_EQ(window->VexoModbus.Status(), LinkStatus{});
    }

    // Once the other program lets go, the same button connects.
    holder.Disconnect();
    chooseSimPort();
    MessageBoxCatcher noBoxes;
    clickConnect();
    EXPECT_TRUE(noBoxes.seen().empty());
    expectConnected();
}

// ---- the address applies at once
// -----------------------------------------------------------------

class AddressChange : public ConnectionPanel
{
protected:
    // The simulator answers at 7 while a fresh panel asks for 100, so the first requests go
    // unanswered although the port opens.
    AddressChange()
        : ConnectionPanel({"--address", "7"})
    {}
};

TEST_F(AddressChange, RedirectsTheNextRequestsWithoutReconnecting)
{
    chooseSimPort();
    clickConnect();
    ASSERT_TRUE(window->VexoModbus.Connected());
    // Nobody answers at 100.
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.TXPackets >= 3; }));
    EXPECT_EQ(window->VexoModbus.RXPackets.load(), 0u);
    const std::uint32_t sentBefore = window->VexoModbus.TXPackets;

    typeNumber(address(), 7);
    // Checked without pumping events: the new address must be in the link as soon as the number
    // has been entered.
    EXPECT_EQ(window->VexoModbus.UnitIdentifier.load(), 7);
    ASSERT_TRUE(
        pumpUntil([&] { return text("labelSoftState") == GoodNews; }, std::chrono::seconds(10)));
    EXPECT_TRUE(window->VexoModbus.Connected());
    EXPECT_GT(window->VexoModbus.TXPackets, sentBefore); // same connection: the count went on
    expectConnected();
}

// ---- "Сбр.": the panel's factory settings ----------------------------------------------------

TEST_F(ConnectionPanel, DefaultsWhileClosedChangeOnlyThePanelAndTheStoredSettings)
{
    // Each setting is moved off its default first; otherwise a button that did nothing would pass.
    chooseInList(speed(), speed()->findText("19200"));
    chooseInList(stopBits(), 1);
    chooseInList(parity(), 1);
    typeNumber(address(), 12);
    ASSERT_EQ(window->VexoModbus.UnitIdentifier.load(), 12);

    control<QPushButton>("buttonSetMBAdr100")->click();

    EXPECT_EQ(address()->value(), 100);
    EXPECT_EQ(speed()->currentText(), "9600");
    EXPECT_EQ(stopBits()->currentText(), "1");
    EXPECT_EQ(parity()->currentText(), "None");
    // The link's own fields are reset too, although no port is open to use them yet.
    EXPECT_EQ(window->VexoModbus.UnitIdentifier.load(), 100);
    EXPECT_EQ(window->VexoModbus.Baudrate, 9600);
    EXPECT_EQ(window->VexoModbus.StopBits, SerialStopBits::One);
    EXPECT_EQ(window->VexoModbus.Parity, SerialParity::None);
    expectReady();
    // Pressing the button with the port closed must not send anything: the simulator has heard no
    // request at all.
    EXPECT_EQ(requestsHeard(sim), 0);

    // The chosen settings themselves went back too: a connect uses them.
    clickConnect();
    ASSERT_TRUE(window->VexoModbus.Connected());
    EXPECT_EQ(window->VexoModbus.Baudrate, 9600);
    EXPECT_EQ(window->VexoModbus.StopBits, SerialStopBits::One);
}

TEST_F(ConnectionPanel, DefaultsWhileConnectedReopenTheLinkWithThem)
{
    chooseInList(speed(), speed()->findText("1200"));
    connectToSim();
    ASSERT_EQ(window->VexoModbus.ConnectionTimeout.load(), 2500);

    control<QPushButton>("buttonSetMBAdr100")->click();

    // No events are pumped between the click and this check, so the handler has to close and
    // reopen the port before it returns.
    expectConnected();
    EXPECT_EQ(window->VexoModbus.Baudrate, 9600);
    EXPECT_EQ(window->VexoModbus.ConnectionTimeout.load(), 500);
    EXPECT_EQ(speed()->currentText(), "9600");
    const std::uint32_t answered = window->VexoModbus.RXPackets;
    // Waits for two new answers, not one: from 5 the count must reach 7. This shows that the
    // exchange really goes on over the reopened port, beyond the port merely being open.
    ASSERT_TRUE(pumpUntil([&] {
        return window->VexoModbus.RXPackets > answered + 1 && window->VexoModbus.bConnectStatus;
    }));
    // The exchange takes the same lock for its requests, so a single attempt could fail by chance;
    // two seconds leave room for one to end.
    const auto lock = BusLock::tryFor(window->VexoModbus, std::chrono::milliseconds(2000));
    EXPECT_TRUE(lock.ownsLock()); // the handler let go of the line
}

TEST_F(ConnectionPanel, DefaultsThatCannotReopenThePortLeaveItClosedAndSaySo)
{
    connectToSim();
    // The adapter goes away and stays away: the reopening after the pause finds no port.
    ASSERT_EQ(sim.command("unplug 600000").rfind("ok", 0), 0u);

    control<QPushButton>("buttonSetMBAdr100")->click();

    expectReady();
    EXPECT_FALSE(window->VexoModbus.bConnectStatus);
    // This failure is told in the status line, in red and with the port's name, unlike that of the
    // connect button, which leaves the line empty and shows a box.
    ASSERT_TRUE(pumpUntil([&] { return statusColour() == QColor(Qt::red); }));
    EXPECT_TRUE(text("labelSoftState").contains(simPort())) << text("labelSoftState").toStdString();
    // The exchange thread may hold the bus for a moment; the handler must not have kept it.
    const auto lock = BusLock::tryFor(window->VexoModbus, std::chrono::milliseconds(2000));
    EXPECT_TRUE(lock.ownsLock());
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(ConnectionPanel, ClosingWhileConnectedStopsTheExchangeAndFreesThePort)
{
    connectToSim();
    window->close();
    // Asked right after close() with no events pumped, so the exchange must have ended by the time
    // close() returns.
    EXPECT_FALSE(window->exchangeRunning());
    EXPECT_FALSE(window->VexoModbus.Connected());

    // Read after the window has closed, so requests sent up to that point are already in the count
    // and only later ones could change it.
    const long heard = requestsHeard(sim);
    // Nothing more goes out: the next exchange pause passes in silence.
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(requestsHeard(sim), heard);
    // And the port is free for another program at once.
    ModbusClient next;
    // A port that another client still holds cannot be opened, as FailedConnect shows, so this
    // connect succeeds only if the window has let go of it.
    next.SerialPort = sim.path();
    EXPECT_NO_THROW(next.Connect());
}
