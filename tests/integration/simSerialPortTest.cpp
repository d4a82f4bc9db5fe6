// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim serving an existing terminal (--port), as it serves a USB adapter: the line settings
// it saves are really programmed into the device. A pty stands in for the adapter; it keeps
// the rate and the stop bits it is given but drops parity, so parity is not checked here.
#include "link/RtuCodec.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

std::uint16_t holding(const VexoDataClass &cell)
{
    return static_cast<std::uint16_t>(cell.GetAddress() - RegisterMap::FirstHoldingRegister);
}

// The terminal's settings as programmed, read through a descriptor of the test's own (all
// descriptors of one terminal share its settings).
termios2 settingsOf(int fd)
{
    termios2 t{};
    EXPECT_EQ(::ioctl(fd, TCGETS2, &t), 0);
    return t;
}

TEST(SimOnSerialPort, ServesTheDeviceAndReprogramsItAfterASave)
{
    PtyPair pair;
    const int watch = ::open(pair.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(watch, 0);
    SimProcess sim(SimProcess::OnPort{}, pair.slavePath(), {"--baud", "19200", "--parity", "even"});
    EXPECT_EQ(sim.path(), pair.slavePath());
    EXPECT_EQ(settingsOf(watch).c_ospeed, 19200u);
    EXPECT_EQ(settingsOf(watch).c_cflag & CSTOPB, 0u);

    auto write = [&](const VexoDataClass &cell, std::uint16_t value) {
        pair.write(Rtu::buildWriteSingleRequest(100, holding(cell), value));
        const Bytes reply = pair.readFrame(2000ms);
        EXPECT_NO_THROW(Rtu::checkWriteSingleReply(reply, 100, holding(cell), value))
            << cell.GetAddress();
    };
    write(InputServiceLogin, AccessCodes::Service);
    write(DeviceModbusBaudRate, 10); // 115200
    write(DeviceModbusParity, 0);
    write(DeviceModbusStopBits, 1);
    EXPECT_EQ(settingsOf(watch).c_ospeed, 19200u) << "not before the save";

    write(CommandSaveSetting, AccessCodes::Save);
    ASSERT_TRUE(waitUntil([&] { return settingsOf(watch).c_ospeed == 115200u; }, 5s));
    EXPECT_NE(settingsOf(watch).c_cflag & CSTOPB, 0u);

    pair.write(Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 42));
    EXPECT_EQ(Rtu::parseReadReply(pair.readFrame(2000ms), 100, Rtu::ReadInputRegisters, 42).size(),
              42u);
    ::close(watch);
}

TEST(SimOnSerialPort, RefusesSomethingThatIsNoTerminal)
{
    SimProcess helper;
    EXPECT_THROW(SimProcess(SimProcess::OnPort{}, helper.directory()), std::runtime_error);
    EXPECT_THROW(SimProcess(SimProcess::OnPort{}, helper.directory() + "/missing"),
                 std::runtime_error);
}

} // namespace
} // namespace Project2::Test
