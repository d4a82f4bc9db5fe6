// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Disconnect() from another thread while the exchange thread is inside a request. Built and run
// under ThreadSanitizer as well (label tsan).
#include "tests/integration/clientScriptedSlave.h"

#include <gtest/gtest.h>

#include <iostream>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

// Disconnect from another thread while a request waits for an answer that never comes.
TEST(ModbusClientOverPty, DisconnectCancelsARequestInFlight)
{
    PtyPair pty;
    ScriptedSlave slave(pty, [](ScriptedSlave &, const Rtu::Request &, int) {});
    ModbusClient client;
    configure(client, pty, 1200);
    client.ConnectionTimeout = 2500;
    client.Connect();

    std::optional<ModbusError> error;
    Clock::time_point failedAt;
    std::thread exchange([&] {
        error = errorOf([&] { client.ReadHoldingRegisters(0, 46); });
        failedAt = Clock::now();
    });
    ASSERT_TRUE(waitUntil([&] { return slave.requestCount() == 1; }));
    EXPECT_TRUE(client.Connected());
    const auto disconnectAt = Clock::now();
    client.Disconnect();
    const auto disconnectReturned = Clock::now();
    exchange.join();

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::Cancelled) << error->what();
    EXPECT_LT(failedAt - disconnectAt, 500ms);
    EXPECT_FALSE(client.Connected());
    std::cout
        << "request cancelled "
        << std::chrono::duration_cast<std::chrono::microseconds>(failedAt - disconnectAt).count()
        << " us after Disconnect(); Disconnect() returned after "
        << std::chrono::duration_cast<std::chrono::microseconds>(disconnectReturned - disconnectAt)
               .count()
        << " us\n";
}

TEST(ModbusClientOverPty, ReconnectAfterACancelledRequestWorks)
{
    PtyPair pty;
    std::atomic<bool> silent{true};
    ScriptedSlave slave(pty, [&](ScriptedSlave &s, const Rtu::Request &r, int) {
        if (!silent)
            s.answer(r);
    });
    ModbusClient client;
    configure(client, pty);
    client.ConnectionTimeout = 2500;
    client.Connect();
    std::thread exchange([&] { errorOf([&] { client.ReadInputRegisters(0, 1); }); });
    ASSERT_TRUE(waitUntil([&] { return slave.requestCount() == 1; }));
    client.Disconnect();
    exchange.join();

    silent = false;
    client.Connect();
    EXPECT_EQ(client.ReadInputRegisters(3, 2), asInts(registerValues(3, 2)));
}

} // namespace
} // namespace Project2::Test
