// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/LineEndpoint.h"

#include "sim/MasterSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace Project2::Sim {

namespace {

std::string systemError(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

void makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

class PtyLine final : public LineEndpoint
{
public:
    PtyLine(std::string linkPath, const SlaveLine &line, bool strictLine)
        : mLink(std::move(linkPath))
        , mOwn(line.serial())
        , mStrict(strictLine)
    {
        refuseNonLink();
        plug();
    }

    ~PtyLine() override { unplug(); }

    int fd() const override { return mMaster; }
    std::string name() const override { return mLink; }

    // A pty has no rate or parity of its own; the ballast's timing follows the settings, and
    // with a strict line so does what it hears.
    void apply(const SlaveLine &line) override { mOwn = line.serial(); }

    bool hearsMaster() const override
    {
        if (!mStrict || mSlave < 0)
            return true;
        const auto master = masterSettings(mSlave);
        return !master || Project2::Sim::hearsMaster(mOwn, *master);
    }

    void unplug() override
    {
        removeLinkIfOurs();
        if (mMaster >= 0)
            ::close(mMaster);
        if (mSlave >= 0)
            ::close(mSlave);
        mMaster = mSlave = -1;
        mSlavePath.clear();
    }

    void plug() override
    {
        if (mMaster >= 0)
            return;
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master < 0)
            throw std::runtime_error(systemError("cannot open a pseudo-terminal"));
        char path[128];
        if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
            ::ptsname_r(master, path, sizeof path) != 0) {
            const std::string message = systemError("cannot set up the pseudo-terminal");
            ::close(master);
            throw std::runtime_error(message);
        }
        const int slave = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (slave < 0) {
            const std::string message = systemError(std::string("cannot open ") + path);
            ::close(master);
            throw std::runtime_error(message);
        }
        makeRaw(slave);
        makeRaw(master);
        mMaster = master;
        mSlave = slave;
        mSlavePath = path;
        pointLink();
    }

private:
    // Only a symlink (ours from an earlier run, or a stale one) is replaced: a LINK that names
    // a real file or device is somebody else's.
    void refuseNonLink() const
    {
        struct stat st
        {
        };
        if (::lstat(mLink.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
            throw std::runtime_error(mLink +
                                     " exists and is not a symbolic link; not replacing it");
    }

    void pointLink()
    {
        refuseNonLink();
        // Made beside the link and renamed over it, so a master never sees the path missing
        // or half made.
        const std::string temporary = mLink + ".vexo-sim-" + std::to_string(::getpid());
        ::unlink(temporary.c_str());
        if (::symlink(mSlavePath.c_str(), temporary.c_str()) != 0 ||
            ::rename(temporary.c_str(), mLink.c_str()) != 0) {
            const std::string message = systemError("cannot create the link " + mLink);
            ::unlink(temporary.c_str());
            throw std::runtime_error(message);
        }
    }

    void removeLinkIfOurs() const
    {
        if (mSlavePath.empty())
            return;
        char target[256];
        const ssize_t n = ::readlink(mLink.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == mSlavePath)
            ::unlink(mLink.c_str());
    }

    std::string mLink;
    LineSettings mOwn;
    bool mStrict;
    std::string mSlavePath;
    int mMaster = -1;
    int mSlave = -1;
};

} // namespace

std::unique_ptr<LineEndpoint> openPtyLine(const std::string &linkPath, const SlaveLine &line,
                                          bool strictLine)
{
    return std::make_unique<PtyLine>(linkPath, line, strictLine);
}

} // namespace Project2::Sim
