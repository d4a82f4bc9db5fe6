// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Device link behaviour that needs no ballast: the bus lock guard, extraction from the block
// images and a pass on a closed port.
#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"
#include "tests/support/StatusCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>

namespace Project2 {
namespace {

using namespace std::chrono_literals;
using Test::black;
using Test::codeOf;
using Test::red;

TEST(BusLockGuard, BoundedWaitGivesUpWhileAnotherThreadHoldsTheLock)
{
    VexoModbusClass link;
    std::promise<void> taken;
    std::promise<void> release;
    auto holder = std::async(std::launch::async, [&] {
        BusLock guard(link);
        taken.set_value();
        release.get_future().wait();
    });
    taken.get_future().wait();

    const BusLock refused = BusLock::tryFor(link, 20ms);
    EXPECT_FALSE(refused.ownsLock());

    release.set_value();
    holder.get();
    BusLock granted = BusLock::tryFor(link, 1000ms);
    EXPECT_TRUE(granted.ownsLock());

    // A moved guard releases once, from its new owner.
    BusLock moved = std::move(granted);
    EXPECT_FALSE(granted.ownsLock());
    moved.unlock();
    EXPECT_TRUE(BusLock::tryFor(link, 0ms).ownsLock());
}

template <typename Link>
concept HasUnconditionalWrite = requires(Link &link, VexoDataClass &cell)
{
    link.Write(cell);
};
template <typename Link>
concept HasPendingAwareWrite = requires(Link &link, VexoDataClass &cell)
{
    link.WriteIfUpdate(cell);
};

// A client made anywhere (a tool, a test, a benchmark) starts with the window's timing, and the
// only write the device link offers is the one that sends a pending value.
TEST(DeviceLinkDefaults, TheWindowsTimingAndOnlyThePendingAwareWrite)
{
    const ModbusClient client;
    EXPECT_EQ(client.ConnectionTimeout.load(), 500);
    EXPECT_EQ(client.NumberOfRetries.load(), 1);
    const VexoModbusClass link;
    EXPECT_EQ(link.ConnectionTimeout.load(), 500);
    EXPECT_EQ(link.NumberOfRetries.load(), 1);

    static_assert(!HasUnconditionalWrite<VexoModbusClass>,
                  "a write that ignores the pending flag is back");
    static_assert(HasPendingAwareWrite<VexoModbusClass>);
}

TEST(ExtractData, RefusesAnElementThatWasNeverRead)
{
    VexoModbusClass link;
    EXPECT_THROW(link.ExtractData(ACVoltage_V), std::out_of_range);
    EXPECT_THROW(link.ExtractData(LeakageInLampCableProtection_OnOff), std::out_of_range);

    // A cell outside both block images (register 30050 is not in the 42-register block).
    VexoDataClass beyondInputBlock{30050};
    EXPECT_THROW(link.ExtractData(beyondInputBlock), std::out_of_range);
}

TEST(ExchangePass, ExtractionFailureIsReportedAndLeavesTheErrorFlag)
{
    // Read flags that claim success over images that hold nothing: the pass must catch the
    // failing extraction, say so in red and not pretend the line is healthy again.
    VexoModbusClass link;
    link.bWorkAnalogInputRegisterIsRead = true;
    link.bWorkHoldingInputRegisterIsRead = true;
    for (const bool errorBefore : {false, true}) {
        link.bErrorStatus = errorBefore;
        ExchangeSteps::ConcludeConnectedPass(link);
        EXPECT_EQ(codeOf(link.Status()), red(StatusCode::DataNotProcessed));
        EXPECT_EQ(link.bErrorStatus, errorBefore);
        EXPECT_EQ(link.bConnectStatus, !errorBefore);
    }
}

TEST(ExchangePass, ClosedPortSendsNothingAndForgetsTheIdentity)
{
    VexoModbusClass link;
    link.bConnectStatus = true;
    link.bDeviceNameIsRead = true;
    link.bDeviceSoftVersionIsRead = true;
    link.SetStatus(black(StatusCode::DataReceived));
    OnLineSetPower_Prc.PutValue(80);

    EXPECT_EQ(RunExchangePass(link), PassEnd::Completed);

    EXPECT_FALSE(link.bConnectStatus);
    EXPECT_FALSE(link.bDeviceNameIsRead);
    EXPECT_FALSE(link.bDeviceSoftVersionIsRead);
    EXPECT_EQ(link.TXPackets, 0u);
    EXPECT_TRUE(OnLineSetPower_Prc.IsPending());
    // The status line keeps the last word of the line; a closed port is shown elsewhere.
    EXPECT_EQ(link.Status(), black(StatusCode::DataReceived));
    OnLineSetPower_Prc.DiscardPendingWrite();
}

TEST(ExchangePass, StopRequestedBeforehandDoesNothing)
{
    VexoModbusClass link;
    link.bConnectStatus = true;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(RunExchangePass(link, stop.get_token()), PassEnd::Stopped);
    EXPECT_TRUE(link.bConnectStatus);
}

} // namespace
} // namespace Project2
