// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A device link connected to a freshly started simulator, with short timeouts so that failing
// requests cost little.
#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"
#include "tests/support/SimProcess.h"
#include "tests/support/StatusCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Project2::Test {

// The register cells are global and outlive each test: start and end every test without
// pending writes or holds left over from another one.
inline void clearPendingCells()
{
    for (const auto &named : RegisterMap::AllCells) {
        named.cell->DiscardPendingWrite();
        named.cell->bHoldRead = false;
    }
}

class LinkToSim : public testing::Test
{
protected:
    explicit LinkToSim(std::vector<std::string> simArgs = {}, int baudrate = 9600,
                       SimLine line = SimLine::Pty)
        : sim(line, std::move(simArgs))
        , mBaudrate(baudrate)
    {}

    void SetUp() override
    {
        clearPendingCells();
        ASSERT_EQ(sim.command("writelog on").rfind("ok", 0), 0u);
        link.SerialPort = sim.path();
        link.Baudrate = mBaudrate;
        link.UnitIdentifier = 100;
        link.ConnectionTimeout = 100;
        link.NumberOfRetries = 0;
        link.Connect();
        link.bConnectStatus = true;
        link.bErrorStatus = false;
    }

    void TearDown() override { clearPendingCells(); }

    // What the connect button does twice: close, then open again, under the bus lock, with the
    // counters and flags of a fresh connection.
    void reconnectLikeTheConnectButton()
    {
        auto guard = BusLock::tryFor(link, std::chrono::milliseconds(1000));
        link.Disconnect();
        link.bConnectStatus = false;
        link.bErrorStatus = false;
        link.RXPackets = 0;
        link.TXPackets = 0;
        link.Connect();
        link.bConnectStatus = true;
        link.bErrorStatus = false;
    }

    // The writes the ballast accepted since the last call, as "<register> <value>".
    std::vector<std::string> acceptedWrites()
    {
        const std::string reply = sim.command("writes");
        std::vector<std::string> writes;
        std::istringstream in(reply);
        std::string word;
        in >> word; // "ok"
        std::string reg, value;
        while (in >> word >> reg >> value)
            writes.push_back(reg + " " + value);
        return writes;
    }

    std::string command(const std::string &line)
    {
        const std::string reply = sim.command(line);
        EXPECT_EQ(reply.rfind("ok", 0), 0u) << line << " -> " << reply;
        return reply;
    }

    int simRegister(int number)
    {
        const std::string reply = command("get " + std::to_string(number));
        return std::stoi(reply.substr(3));
    }

    SimProcess sim;
    VexoModbusClass link; // after sim: closed before the simulator goes

private:
    int mBaudrate;
};

// The simulator at 115200 Bd with the line's real character timing: frames as short and as
// closely spaced as on a fast bus, for the races and unplugs that need them.
class LinkToFastSim : public LinkToSim
{
protected:
    LinkToFastSim()
        : LinkToSim({"--baud", "115200", "--line-timing"}, 115200)
    {}
};

} // namespace Project2::Test
