// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/BallastLine.h"
#include "sim/Console.h"
#include "sim/LineEndpoint.h"

#include <chrono>
#include <csignal>
#include <deque>
#include <string>
#include <vector>

namespace Project2::Sim {

// The simulator's one thread: a single poll over the line, standard input and the signals,
// with the ballasts' clocks advanced on every wake-up. Nothing is shared, so nothing is locked.
//
// Frames are delimited as on a real RTU line, by t3.5 of silence at the ballast's rate: one
// broken frame ends at the next silence and never swallows the request after it.
class SimLoop final : public ConsoleHost
{
public:
    using Clock = std::chrono::steady_clock;

    struct Settings
    {
        bool lineTiming = false;
        double speed = 1;
    };

    SimLoop(Settings settings, BallastLine &ballasts, LineEndpoint &line);

    // Holds SIGTERM, SIGINT and SIGHUP from the start of the program: one that comes before
    // the loop runs waits for it, so the link is always removed.
    static void holdStopSignals();

    Console &console() { return mConsole; }
    // Runs until quit, SIGTERM, SIGINT or SIGHUP; returns the exit status.
    int run();

    std::string unplug(std::chrono::milliseconds away) override;
    std::string sendRaw(const std::vector<std::uint8_t> &bytes) override;
    void setSpeed(double factor) override { mSettings.speed = factor; }
    double speed() const override { return mSettings.speed; }
    void quit() override { mQuit = true; }

private:
    struct Outgoing
    {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
        Clock::time_point ideal;       // when an unhurried machine would have sent it
        std::uint16_t transaction = 0; // Modbus TCP: the request's transaction id
    };

    static sigset_t stopSignals();
    Clock::duration gap() const;
    Clock::duration wireTime(std::size_t bytes) const;
    Clock::time_point nextDeadline(Clock::time_point now) const;
    void tick(Clock::time_point now);
    void readLine(Clock::time_point now);
    bool talksOverReply(Clock::time_point now) const;
    void endFrameIfSilent(Clock::time_point now);
    void takeMbapRequests(Clock::time_point now);
    Clock::time_point requestEndOnLine(std::size_t bytes) const;
    void answer(const std::vector<std::uint8_t> &frame, Clock::time_point requestEnd,
                Clock::time_point now, std::uint16_t transaction);
    std::vector<std::uint8_t> wireForm(const Outgoing &reply) const;
    void acceptMaster();
    void sendDue(Clock::time_point now);
    void followLineSettings();
    void reportCollision();
    void plugBackIfDue(Clock::time_point now);
    void readConsole();
    void dropLineState();

    Settings mSettings;
    BallastLine &mBallasts;
    LineEndpoint &mLine;
    Console mConsole;

    bool mQuit = false;
    int mExitStatus = 0;
    bool mStdinOpen = true;
    std::string mConsoleBuffer;
    bool mDiscardingLine = false;

    std::vector<std::uint8_t> mFrame;
    bool mFrameOverflow = false;
    Clock::time_point mFirstByte{};
    Clock::time_point mLastByte{};
    Clock::time_point mLastTick{};
    Clock::time_point mLastReplyEnd{};
    std::deque<Outgoing> mOutgoing;
    bool mUnplugged = false;
    Clock::time_point mPlugBackAt{};
};

} // namespace Project2::Sim
