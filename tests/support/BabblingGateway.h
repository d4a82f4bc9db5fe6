// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Project2::Test {

// A gateway in front of the simulator's network port that can start babbling: a loopback TCP
// port whose one master is passed through to the simulator (tcp:// or mbap://, as the simulator
// speaks), until babble() makes it send a pattern over and over as fast as the master takes it,
// passing nothing from the simulator meanwhile. After quiet() it finishes the pattern in
// progress and passes the simulator's answers again.
//
//   SimProcess sim(SimLine::Mbap);
//   BabblingGateway gateway(sim.path());
//   client.SerialPort = gateway.address();   // mbap://127.0.0.1:PORT
//   gateway.babble(std::vector<std::uint8_t>(1, 0));
//   gateway.quiet();
class BabblingGateway
{
public:
    explicit BabblingGateway(const std::string &simAddress);
    ~BabblingGateway();
    BabblingGateway(const BabblingGateway &) = delete;
    BabblingGateway &operator=(const BabblingGateway &) = delete;

    std::string address() const;
    void babble(std::vector<std::uint8_t> pattern);
    void quiet();
    // Bytes babbled since the gateway started.
    std::uint64_t babbled() const { return mBabbled.load(); }

private:
    void order(std::vector<std::uint8_t> pattern, bool quit);
    void run();
    void accept();
    void pass(int from, int to);
    void babbleOnce();

    std::string mScheme;
    std::uint16_t mSimPort = 0;
    std::uint16_t mPort = 0;
    int mListener = -1;
    int mMaster = -1;
    int mSim = -1;
    int mWake = -1;

    std::vector<std::uint8_t> mBurst; // the pattern repeated, as written; empty: passing through
    std::size_t mPatternSize = 1;
    std::size_t mOffset = 0; // where the next write starts in mBurst
    bool mStopping = false;  // quiet once the pattern in progress is out
    std::atomic<std::uint64_t> mBabbled{0};

    std::mutex mLock;
    std::condition_variable mDone;
    bool mOrdered = false;
    bool mQuit = false;
    std::vector<std::uint8_t> mNewPattern;
    std::thread mThread; // last: started once everything above exists
};

} // namespace Project2::Test
