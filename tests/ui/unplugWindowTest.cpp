// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window, offscreen, while its port goes away and comes back: the simulator's pty
// closed mid-exchange and made anew, twenty times, and a gateway in front of the simulator
// dropping its connection and listening again, twenty times. Each time the link comes back by
// itself (within 2 s of the port's return; within the back-off for the gateway) and no
// descriptor is left behind. The user's own disconnect is never undone, and a press of the
// connect button wins over the waiting.
#include "link/VexoModbusClass.h"
#include "record/AutosaveWriter.h"
#include "session/PortWatcher.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/TcpRelay.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/widgets/PictureButton.h"

#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const QString GoodNews = QStringLiteral("Данные получены успешно");

long long ms(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

class UnplugWindow : public WindowWithSim
{
protected:
    // In real time, at the window's own pace: how soon a link comes back is what these measure.
    UnplugWindow()
        : WindowWithSim({"--line-timing"}, {}, SimLine::Pty, FormTiming{})
    {}

    // Counted with the autosave's recording open, which it opens in its own time after a connect.
    // Qt's pooled threads each hold an event descriptor and start on Qt's own schedule (a picture
    // scaled on more cores than before starts one more), so those are left out: what is counted
    // is the ports, sockets, files and pipes.
    int descriptorsOnceRecording() const
    {
        pumpUntil([&] {
            const auto *autosave = window->autosaveWorker();
            return autosave && !autosave->currentFile().empty();
        });
        std::istringstream listing(describeDescriptors());
        int count = 0;
        for (std::string entry; listing >> entry;)
            if (entry.find('=') != std::string::npos &&
                entry.find("anon_inode:[eventfd]") == std::string::npos)
                ++count;
        return count;
    }

    // The window has opened the link again by itself.
    bool reconnected(std::uint64_t reconnectsBefore) const
    {
        return window->automaticReconnects() > reconnectsBefore && window->VexoModbus.Connected();
    }

    bool goodAgain(std::uint64_t reconnectsBefore) const
    {
        return window->automaticReconnects() > reconnectsBefore && window->VexoModbus.Connected() &&
               window->VexoModbus.bConnectStatus && text("labelSoftState") == GoodNews;
    }

    // Lets the window run for `time` (its timers, the exchange thread) without waiting for
    // anything in particular: for what must not happen meanwhile.
    static void letRun(std::chrono::milliseconds time)
    {
        bool over = false;
        QTimer::singleShot(time, [&] { over = true; });
        pumpUntil([&] { return over; }, time + 10s);
    }
};

TEST_F(UnplugWindow, ComesBackByItselfWithinTwoSecondsOfThePortsReturnTwentyTimes)
{
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    int descriptors = 0; // counted once the first round is over and every file is open
    Clock::duration slowest{};

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint32_t tx = window->VexoModbus.TXPackets;
        ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.TXPackets != tx; }));
        const std::uint64_t before = window->automaticReconnects();
        // Closed and made anew at once: the reply is "ok" once the port is back.
        ASSERT_EQ(sim.command("unplug").rfind("ok", 0), 0u);
        const auto returned = Clock::now();
        ASSERT_TRUE(pumpUntil([&] { return reconnected(before); }, 10s));
        const auto took = Clock::now() - returned;
        slowest = std::max(slowest, took);
        EXPECT_LE(took, 2s);
        // And the ballast shows again (the display's own pace, not timed).
        ASSERT_TRUE(pumpUntil([&] { return goodAgain(before); }, 10s))
            << text("labelSoftState").toStdString();
        if (round == 0)
            descriptors = descriptorsOnceRecording();
    }
    EXPECT_EQ(descriptorsOnceRecording(), descriptors) << describeDescriptors();
    std::cout << "connected again at most " << ms(slowest) << " ms after the port's return\n";
}

TEST_F(UnplugWindow, WhileWaitingTheStatusSaysSoAndAPressOfTheButtonWins)
{
    connectToSim();
    ASSERT_EQ(sim.command("unplug 3000").rfind("ok", 0), 0u);
    ASSERT_TRUE(pumpUntil([&] { return window->waitingForPort(); }));
    const QString status = statusText(window->VexoModbus.Status());
    EXPECT_TRUE(status.startsWith(QStringLiteral("Ожидание устройства ") + simPort()))
        << status.toStdString();
    EXPECT_EQ(control<PictureButton>("buttonConnect")->imageIndex(), 0);
    // The ballast looks lost, as it is, not as if no connection had ever been made.
    EXPECT_TRUE(pumpUntil([&] { return text("labelVEXOStatus") == "Нет связи с VEXO"; }, 2s))
        << text("labelVEXOStatus").toStdString();

    // The user connects now, while the port is away: the press is carried out (and fails).
    MessageBoxCatcher boxes;
    clickConnect();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(
        boxes.seen().front().detailedText.contains(QStringLiteral("Такого устройства нет")));
    EXPECT_FALSE(window->waitingForPort());
    // Once the port is back the user connects; the window did not do it by itself.
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(simPort()); }, 10s));
    letRun(500ms);
    EXPECT_FALSE(window->VexoModbus.Connected());
    EXPECT_EQ(window->automaticReconnects(), 0u);
    connectToSim();
}

TEST_F(UnplugWindow, TheUsersDisconnectIsNeverUndone)
{
    connectToSim();
    clickConnect(); // disconnect
    ASSERT_FALSE(window->VexoModbus.Connected());
    ASSERT_EQ(sim.command("unplug").rfind("ok", 0), 0u);
    letRun(500ms);
    EXPECT_FALSE(window->VexoModbus.Connected());
    EXPECT_FALSE(window->waitingForPort());
}

// The simulator on its pty behind a gateway that passes RTU frames through.
class GatewayDrops : public UnplugWindow
{
protected:
    GatewayDrops()
        : gateway(sim.path())
    {}

    TcpRelay gateway;
};

TEST_F(GatewayDrops, TheLinkComesBackWithinTheBackoffTwentyTimes)
{
    typePort(QString::fromStdString(gateway.address()));
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    int descriptors = 0; // counted once the first round is over and every file is open
    Clock::duration slowest{};

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t before = window->automaticReconnects();
        gateway.drop();
        ASSERT_TRUE(pumpUntil([&] { return window->waitingForPort(); }, 10s));
        gateway.restore();
        const auto restored = Clock::now();
        ASSERT_TRUE(pumpUntil([&] { return reconnected(before); }, 15s));
        const auto took = Clock::now() - restored;
        slowest = std::max(slowest, took);
        ASSERT_TRUE(pumpUntil([&] { return goodAgain(before); }, 10s))
            << text("labelSoftState").toStdString();
        // The waiting started at the drop: by the restore at most the first pauses have passed,
        // and the next try comes within the longest of them (plus the connect itself).
        EXPECT_LE(took, ReconnectBackoff(100, true) + 1s);
        if (round == 0)
            descriptors = descriptorsOnceRecording();
    }
    EXPECT_EQ(descriptorsOnceRecording(), descriptors) << describeDescriptors();
    std::cout << "connected again at most " << ms(slowest) << " ms after the gateway's return\n";
}

} // namespace
