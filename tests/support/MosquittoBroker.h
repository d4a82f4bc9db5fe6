// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tests/support/BackgroundProcess.h"

#include <memory>
#include <string>

namespace Project2::Test {

// Debian's mosquitto broker on a free loopback port, without a store (a restart forgets every
// retained message, as a broker that lost its disk would), its log in `directory`.
class MosquittoBroker
{
public:
    // `settings`: the listener's further configuration lines.
    explicit MosquittoBroker(std::string directory,
                             const std::string &settings = "allow_anonymous true\n");
    int port() const { return mPort; }
    std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(mPort); }
    // Gone at once, as in a crash.
    void kill();
    // Again on the same port; returns once it accepts connections.
    void start();

private:
    std::string mDirectory;
    int mPort = 0;
    int mStarts = 0;
    std::unique_ptr<BackgroundProcess> mProcess;
};

} // namespace Project2::Test
