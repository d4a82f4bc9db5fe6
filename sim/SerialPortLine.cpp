// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/LineEndpoint.h"

#include "link/ModbusClient.h"
#include "link/SerialLine.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Project2::Sim {

namespace {

class SerialPortLine final : public LineEndpoint
{
public:
    SerialPortLine(std::string device, const SlaveLine &line)
        : mDevice(std::move(device))
    {
        mFd = ::open(mDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (mFd < 0)
            throw std::runtime_error(openErrorText(mDevice, errno));
        if (!::isatty(mFd)) {
            ::close(mFd);
            throw std::runtime_error(mDevice + " is not a serial port");
        }
        // TIOCEXCL keeps other users out; root passes it, so the advisory lock is what keeps
        // a second program run as root (or the service tool) off the same adapter.
        if (::ioctl(mFd, TIOCEXCL) != 0 || ::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno == EWOULDBLOCK ? EBUSY : errno;
            ::close(mFd);
            throw std::runtime_error(openErrorText(mDevice, error));
        }
        apply(line);
    }

    ~SerialPortLine() override
    {
        if (mFd >= 0)
            ::close(mFd);
    }

    int fd() const override { return mFd; }
    std::string name() const override { return mDevice; }

    void apply(const SlaveLine &line) override
    {
        try {
            applyLineSettings(mFd, line.serial());
        } catch (const ModbusError &e) {
            throw std::runtime_error(e.what());
        }
    }

    void unplug() override
    {
        throw std::runtime_error("a real port cannot be unplugged from here; pull its cable");
    }
    void plug() override {}

private:
    std::string mDevice;
    int mFd = -1;
};

} // namespace

std::unique_ptr<LineEndpoint> openSerialLine(const std::string &device, const SlaveLine &line)
{
    return std::make_unique<SerialPortLine>(device, line);
}

} // namespace Project2::Sim
