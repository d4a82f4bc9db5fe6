// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window, offscreen, with the ballast behind a gateway of each kind (the simulator
// listening on loopback): the address typed into the port box, the rate, stop-bit and parity
// boxes out of play, connecting on the exchange thread while the window stays alive, the error
// box telling refused, out of reach and unknown apart, and the address offered again next time.
#include "link/VexoModbusClass.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/LastConnection.h"
#include "ui/widgets/ListComboBox.h"
#include "ui/widgets/PictureButton.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;

namespace {

// Compared whole with labelSoftState, so a changed wording in the window makes the waits on it run
// out. It is what proves that data came back, where the button's picture alone shows only the
// connection.
const QString GoodNews = QStringLiteral("Данные получены успешно");
constexpr int PictureConnect = 0;
constexpr int PictureDisconnect = 1;
constexpr int PictureBusy = 2;

// Each TEST_P below runs once per SimLine value given to the Gateways instantiation, with a window
// and simulator of its own.
class NetworkWindow : public WindowWithSim, public testing::WithParamInterface<SimLine>
{
protected:
    // GetParam() is static and gtest sets the parameter before it constructs the fixture, so it
    // can be read here although the WithParamInterface base is constructed after WindowWithSim.
    NetworkWindow()
        : WindowWithSim({}, {}, GetParam())
    {}

    // Looked up anew at each call: the first test replaces the window, and a kept pointer would
    // then dangle.
    ListComboBox *ports() const { return control<ListComboBox>("cmbCommPort"); }
    PictureButton *button() const { return control<PictureButton>("buttonConnect"); }
    // True as soon as one of the three boxes is enabled, so a false result proves that all three
    // are disabled.
    bool lineBoxesEnabled() const
    {
        return control<QWidget>("cmbCommSpeed")->isEnabled() ||
               control<QWidget>("cmbCommStopBits")->isEnabled() ||
               control<QWidget>("cmbCommParity")->isEnabled();
    }
};

TEST_P(NetworkWindow, ConnectsToATypedAddressWithoutTheLineBoxesAndOffersItAgainNextTime)
{
    typePort(simPort());
    EXPECT_EQ(ports()->currentText(), simPort());
    EXPECT_FALSE(lineBoxesEnabled());
    EXPECT_TRUE(button()->isEnabled());

    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return button()->imageIndex() == PictureDisconnect; }));
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    EXPECT_EQ(window->VexoModbus.ConnectionTimeout, 1000) << "the network's reply timeout";
    EXPECT_FALSE(ports()->isEnabled());
    EXPECT_FALSE(lineBoxesEnabled());

    // The checks that follow do not pump events, so the disconnect has to be complete by the time
    // the click returns.
    clickConnect(); // disconnect
    EXPECT_FALSE(window->VexoModbus.Connected());
    EXPECT_TRUE(ports()->isEnabled());
    EXPECT_FALSE(lineBoxesEnabled()) << "still the gateway's business";

    // A device path chosen instead brings the line boxes back.
    typePort(QStringLiteral("/dev/ttyUSB7"));
    EXPECT_TRUE(lineBoxesEnabled());
    // findText gives -1 for a missing entry; the assertion stops the test before that could be
    // used as an index.
    const int address = ports()->findText(simPort());
    ASSERT_GE(address, 0) << "a typed address stays in the list";
    chooseInList(ports(), address);
    EXPECT_FALSE(lineBoxesEnabled());

    // Closing comes after the address is chosen again: the saved port must be the last one
    // selected, not the device path tried in between.
    window->close();
    EXPECT_EQ(LastConnection::load().port, simPort());
    // The new window is constructed before the assignment destroys the old one, so what it offers
    // must already have been saved by close().
    window = std::make_unique<MyForm>();
    window->show();
    EXPECT_EQ(ports()->currentText(), simPort());
    EXPECT_FALSE(lineBoxesEnabled());
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
}

TEST_P(NetworkWindow, AMalformedAddressSaysWhatIsWrongAndCannotBeConnected)
{
    typePort(QStringLiteral("tcp://192.168.0.10"));
    EXPECT_TRUE(ports()->toolTip().contains(QStringLiteral("не указан порт")))
        << ports()->toolTip().toStdString();
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_EQ(ports()->currentText(), QStringLiteral("tcp://192.168.0.10")) << "kept to correct";

    typePort(simPort());
    EXPECT_EQ(ports()->toolTip(), simPort()) << "the whole port, which the box may cut";
    EXPECT_TRUE(button()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Gateways, NetworkWindow, testing::Values(SimLine::Tcp, SimLine::Mbap),
                         [](const testing::TestParamInfo<SimLine> &info) {
                             return std::string(simLineName(info.param));
                         });

class NetworkFailures : public WindowWithSim
{
protected:
    NetworkFailures()
        : WindowWithSim({}, {}, SimLine::Tcp)
    {}
    PictureButton *button() const { return control<PictureButton>("buttonConnect"); }

    // The catcher has to exist before the click, or an early box would be missed. A missing box is
    // reported by EXPECT and an empty Seen is returned, because ASSERT cannot be used in a
    // function that returns a value and front() needs a non-empty list.
    MessageBoxCatcher::Seen failToConnect(const QString &port)
    {
        typePort(port);
        MessageBoxCatcher boxes;
        clickConnect();
        EXPECT_TRUE(pumpUntil([&] { return !boxes.seen().empty(); }, 15s));
        EXPECT_EQ(button()->imageIndex(), PictureConnect);
        EXPECT_FALSE(window->VexoModbus.Connected());
        return boxes.seen().empty() ? MessageBoxCatcher::Seen{} : boxes.seen().front();
    }
};

TEST_F(NetworkFailures, RefusedOutOfReachAndUnknownHostAreToldApartWhileTheWindowRuns)
{
    const BlackHole blackHole;
    window->VexoModbus.ConnectTimeout = 500; // the default's three seconds, shortened
    const struct
    {
        QString port;
        const char *reason;
    } cases[] = {
        {QString::fromStdString(closedPortAddress("mbap")), "отказал в соединении"},
        {QString::fromStdString(blackHole.address()), "Шлюз недоступен"},
        {QStringLiteral("mbap://no-such-gateway.invalid"), "именем не найден"},
    };
    // All three cases share one window, so each failure must leave it ready for the next attempt.
    // Title and main text have the same form each time; only the detailed text tells the reasons
    // apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        const MessageBoxCatcher::Seen box = failToConnect(c.port);
        EXPECT_EQ(box.title, "Ошибка");
        EXPECT_EQ(box.text, "Возможно " + c.port + " занят");
        EXPECT_TRUE(box.detailedText.contains(QString::fromUtf8(c.reason)))
            << box.detailedText.toStdString();
    }
}

TEST_F(NetworkFailures, TheButtonShowsBusyWhileAGatewayIsReachedAndASecondPressGivesUp)
{
    const BlackHole blackHole;
    // Long enough that the timeout cannot end the attempt during the test, which leaves the second
    // press as the only thing that does.
    window->VexoModbus.ConnectTimeout = 60000;
    typePort(QString::fromStdString(blackHole.address()));
    MessageBoxCatcher boxes;
    clickConnect();
    // The click has returned: the window runs its refresh while the connect waits.
    EXPECT_EQ(button()->imageIndex(), PictureBusy);
    const std::uint32_t sent = window->VexoModbus.TXPackets; // nothing is sent meanwhile
    // The timer can fire only if events are still being handled, so the flag proves that the
    // waiting connect does not block the window's thread.
    bool eventLoopRan = false;
    QTimer::singleShot(50, window.get(), [&] { eventLoopRan = true; });
    ASSERT_TRUE(pumpUntil([&] { return eventLoopRan; }));
    EXPECT_EQ(button()->imageIndex(), PictureBusy);

    // Giving up must show at once: the picture is checked without pumping events in between.
    clickConnect();
    EXPECT_EQ(button()->imageIndex(), PictureConnect);
    EXPECT_FALSE(window->VexoModbus.Connected());
    EXPECT_EQ(window->VexoModbus.TXPackets, sent);

    // The exchange thread is free again: the simulator is reached at once.
    typePort(simPort());
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    // The catcher has been in place since before the first click, so this also covers the
    // abandoned attempt: giving up is not reported as an error.
    EXPECT_TRUE(boxes.seen().empty());
}

} // namespace
