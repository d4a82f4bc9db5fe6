// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VexoDataClass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Project2::VexoDataClass;

namespace {

struct Read
{
    bool valid;
    std::uint16_t value;
};

Read read(const VexoDataClass &cell)
{
    std::uint16_t v = 0xBEEF;
    const bool valid = cell.GetValue(v);
    return {valid, v};
}

// Sends the pending value the way the device link does, as if the ballast acknowledged it.
void sendAcknowledged(VexoDataClass &cell)
{
    const auto sent = cell.TakeWrite();
    cell.AcknowledgeWrite(sent);
}

} // namespace

TEST(VexoDataClass, NewCellIsEmpty)
{
    VexoDataClass cell(40024);
    const auto r = read(cell);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(cell.GetAddress(), 40024);
    EXPECT_EQ(cell.GetValueFromWriteRegister(), 0);
    EXPECT_FALSE(cell.IsPending());
}

TEST(VexoDataClass, StateTable)
{
    VexoDataClass cell(40001);

    cell.PutValueToReadRegister(9); // Empty -> Valid
    EXPECT_TRUE(read(cell).valid);
    EXPECT_EQ(read(cell).value, 9);

    cell.PutValue(5); // Valid -> Pending
    EXPECT_FALSE(read(cell).valid);
    EXPECT_EQ(read(cell).value, 0);
    EXPECT_EQ(cell.GetValueFromWriteRegister(), 5);
    EXPECT_TRUE(cell.IsPending());

    cell.PutValueToReadRegister(9); // received while pending: dropped
    EXPECT_FALSE(read(cell).valid);
    EXPECT_TRUE(cell.IsPending());

    sendAcknowledged(cell); // Pending -> Empty
    EXPECT_FALSE(cell.IsPending());
    EXPECT_FALSE(read(cell).valid);

    cell.PutValueToReadRegister(5); // Empty -> Valid with the ballast's value
    EXPECT_EQ(read(cell).value, 5);
    EXPECT_TRUE(read(cell).valid);
}

TEST(VexoDataClass, TwoPutsBeforeASendSendTheLater)
{
    VexoDataClass cell(40002);
    cell.PutValue(5);
    cell.PutValue(7);
    const auto sent = cell.TakeWrite();
    EXPECT_EQ(sent.value, 7);
    cell.AcknowledgeWrite(sent);
    EXPECT_FALSE(cell.IsPending());
}

TEST(VexoDataClass, PutAfterTakeSurvivesAcknowledgement)
{
    VexoDataClass cell(40002);
    cell.PutValue(80);
    const auto sent = cell.TakeWrite();
    cell.PutValue(95); // the user moved on while 80 was on the wire
    cell.AcknowledgeWrite(sent);
    EXPECT_TRUE(cell.IsPending());
    EXPECT_EQ(cell.TakeWrite().value, 95);
}

TEST(VexoDataClass, FailedSendStaysPendingUntilALaterOneSucceeds)
{
    VexoDataClass cell(40024);
    cell.PutValue(450);
    (void)cell.TakeWrite(); // the write failed: no acknowledgement
    EXPECT_TRUE(cell.IsPending());
    cell.PutValueToReadRegister(400);
    EXPECT_FALSE(read(cell).valid);
    sendAcknowledged(cell);
    cell.PutValueToReadRegister(450);
    EXPECT_EQ(read(cell).value, 450);
}

TEST(VexoDataClass, HoldRefusesReceivedValues)
{
    VexoDataClass cell(40021);
    cell.PutValueToReadRegister(3);
    cell.bHoldRead = true;
    cell.PutValueToReadRegister(7); // Valid -> Empty, value dropped
    EXPECT_FALSE(read(cell).valid);
    cell.bHoldRead = false;
    cell.PutValueToReadRegister(4);
    EXPECT_EQ(read(cell).value, 4);
}

TEST(VexoDataClass, DiscardDropsAnyPendingValue)
{
    VexoDataClass cell(40015);
    cell.PutValue(0x2B6E);
    (void)cell.TakeWrite();
    cell.PutValue(0x2B6E);
    cell.DiscardPendingWrite();
    EXPECT_FALSE(cell.IsPending());
}

// The UI thread keeps putting while the exchange thread sends and stores received values. Two
// faults would show: a stale received value turning Valid after a newer put, or a newer put
// lost because the sender cleared the pending flag of a value it never sent.
TEST(VexoDataClass, ConcurrentPutsAreNeitherLostNorOverwritten)
{
    VexoDataClass cell(40002);
    constexpr std::uint16_t Puts = 20000;
    std::atomic<bool> done{false};
    std::atomic<std::uint16_t> lastSent{0};
    std::atomic<int> staleValid{0};

    std::thread exchange([&] {
        while (!done.load()) {
            if (cell.IsPending()) {
                const auto sent = cell.TakeWrite();
                lastSent = sent.value;
                cell.AcknowledgeWrite(sent);
            }
            cell.PutValueToReadRegister(lastSent.load());
        }
        // Final pass, as the next exchange pass would make it.
        while (cell.IsPending()) {
            const auto sent = cell.TakeWrite();
            lastSent = sent.value;
            cell.AcknowledgeWrite(sent);
        }
    });

    for (std::uint16_t v = 1; v <= Puts; ++v) {
        cell.PutValue(v);
        // Valid after a put means the put was sent and read back: never an older value.
        std::uint16_t seen = 0;
        if (cell.GetValue(seen) && seen != v)
            ++staleValid;
    }
    done = true;
    exchange.join();

    EXPECT_EQ(staleValid.load(), 0);
    EXPECT_EQ(lastSent.load(), Puts); // the last put went out
    EXPECT_FALSE(cell.IsPending());
}
