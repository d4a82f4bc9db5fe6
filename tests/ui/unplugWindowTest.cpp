// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window, offscreen, while the simulator's pty is closed mid-frame and reopened: what
// the user sees within a second is the lost link, and the connect button brings the ballast
// back. The hundred-fold repetition runs against the device link (unplugTest.cpp); here each
// round costs the window's own pace, so fewer rounds show the same.
#include "link/VexoModbusClass.h"
#include "tests/ui/support/WindowWithSim.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;

namespace {

const QString LinkLost = QStringLiteral("Нет связи с VEXO");
const QString PortClosed = QStringLiteral("Соединение не создано");
const QString GoodNews = QStringLiteral("Данные получены успешно");

class UnplugWindow : public WindowWithSim
{
protected:
    UnplugWindow()
        : WindowWithSim({"--line-timing"})
    {}
};

TEST_F(UnplugWindow, LostLinkShownWithinASecondAndTheConnectButtonBringsItBack)
{
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == GoodNews; }));
    auto slowest = std::chrono::steady_clock::duration::zero();

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint32_t tx = window->VexoModbus.TXPackets;
        ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.TXPackets != tx; }));
        ASSERT_EQ(sim.command("unplug").rfind("ok", 0), 0u);
        const auto unplugged = std::chrono::steady_clock::now();
        ASSERT_TRUE(pumpUntil([&] { return text("labelVEXOStatus") == LinkLost; }, 1s))
            << text("labelVEXOStatus").toStdString();
        slowest = std::max(slowest, std::chrono::steady_clock::now() - unplugged);
        EXPECT_NE(text("labelSoftState"), GoodNews);

        clickConnect(); // the port is still open on a dead line: this closes it
        ASSERT_TRUE(pumpUntil([&] { return text("labelVEXOStatus") == PortClosed; }));
        connectToSim();
        ASSERT_TRUE(pumpUntil([&] {
            return text("labelSoftState") == GoodNews && text("labelVEXOStatus") != LinkLost;
        }));
    }
    std::cout << "lost link shown after at most "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms\n";
}

} // namespace
