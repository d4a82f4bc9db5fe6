// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a port: the reasons it can fail, and the rate the driver really runs at.
#include "link/SerialLine.h"
#include "tests/support/PtyPair.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace Project2 {
namespace {

using Kind = ModbusError::Kind;

class PrivateDirectory
{
public:
    PrivateDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-link-XXXXXX");
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~PrivateDirectory() { std::filesystem::remove_all(mPath); }
    const std::filesystem::path &path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

TEST(SerialLineOpen, FailuresNameTheirReason)
{
    PrivateDirectory dir;
    const auto plainFile = dir.path() / "not-a-port";
    std::ofstream(plainFile) << "x";
    Project2::Test::PtyPair pty;
    SerialLine holder;
    holder.open(pty.slavePath(), LineSettings{});

    struct Case
    {
        const char *name;
        std::string path;
        int error;
        const char *reason;
    };
    const Case cases[] = {
        {"missing", (dir.path() / "ttyUSB9").string(), ENOENT, "does not exist"},
        {"plain file", plainFile.string(), ENOTTY, "not a serial port"},
        {"held by another program", pty.slavePath(), EBUSY, "busy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SerialLine line;
        try {
            line.open(c.path, LineSettings{});
            ADD_FAILURE() << "opened";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), Kind::Open);
            EXPECT_EQ(e.systemError(), c.error);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
        EXPECT_FALSE(line.isOpen());
    }

    // Once the holder lets go the port is free again.
    holder.close();
    SerialLine second;
    EXPECT_NO_THROW(second.open(pty.slavePath(), LineSettings{}));
    EXPECT_NE(openErrorText("/dev/ttyUSB0", EACCES).find("dialout"), std::string::npos);
}

// A pty keeps whatever rate it is given, so this checks the whole path from settings to driver
// and back, including the rates that have no Bnnn constant.
TEST(SerialLineOpen, EveryRateIsProgrammedAndReadBack)
{
    Project2::Test::PtyPair pty;
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::cout << "rates read back:";
    for (const int rate :
         {1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 76800, 115200}) {
        SCOPED_TRACE(rate);
        ASSERT_NO_THROW(applyLineSettings(fd, LineSettings{rate}));
        termios2 t{};
        ASSERT_EQ(::ioctl(fd, TCGETS2, &t), 0);
        EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(rate));
        EXPECT_EQ(t.c_ispeed, static_cast<speed_t>(rate));
        std::cout << ' ' << t.c_ospeed;
    }
    std::cout << '\n';
    ::close(fd);
}

} // namespace
} // namespace Project2
