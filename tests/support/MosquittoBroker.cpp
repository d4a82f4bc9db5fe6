// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/MosquittoBroker.h"

#include "tests/support/WaitUntil.h"

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Project2::Test {

MosquittoBroker::MosquittoBroker(std::string directory, const std::string &settings)
    : mDirectory(std::move(directory))
    , mPort(freeLoopbackPort())
{
    std::ofstream conf(mDirectory + "/mosquitto.conf");
    conf << "listener " << mPort << " 127.0.0.1\n" << settings << "persistence false\n";
    // Started by root, the broker would change to its own user, and a changed user loses the
    // order to die with the test: a test that aborts would leave it running.
    if (::geteuid() == 0)
        conf << "user root\n";
    conf.close();
    start();
}

void MosquittoBroker::kill()
{
    if (mProcess) {
        mProcess->signal(SIGKILL);
        mProcess->stop();
    }
    mProcess.reset();
}

void MosquittoBroker::start()
{
    kill();
    mProcess = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{"/usr/sbin/mosquitto", "-c", mDirectory + "/mosquitto.conf"},
        mDirectory + "/mosquitto-" + std::to_string(++mStarts) + ".log");
    if (!waitUntil([this] { return acceptsConnections(mPort) || !mProcess->running(); },
                   std::chrono::seconds(10)) ||
        !mProcess->running())
        throw std::runtime_error("mosquitto did not start on port " + std::to_string(mPort) +
                                 ":\n" + mProcess->log());
}

} // namespace Project2::Test
