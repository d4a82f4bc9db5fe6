// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"
#include "agent/Log.h"
#include "agent/MqttMessages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_set>

struct mosquitto;

namespace Project2::Agent {

// The agent's one connection to its MQTT broker (libmosquitto), on a thread of its own that
// connects, reconnects with a growing pause (1 s doubling to 30 s) and sends what the pollers
// hand it. The agent's own topic says "online", and the broker says "offline" for it (the last
// will) when the connection dies.
//
// Messages wait in a queue while the broker is away; the queue is bounded, and once full the
// oldest message is dropped and counted, so an outage costs only its own messages and never
// memory without end. Retained messages (availability, identity, values) are kept apart, the
// latest per topic, sent when they change and again after every connect, so a broker that
// restarted without its store learns them again; they are state, not history, and never dropped.
class MqttPublisher
{
public:
    // Throws std::runtime_error when the settings cannot be used (a TLS file that cannot be read).
    MqttPublisher(const MqttConfig &config, const std::string &site);
    // Says "offline" for the agent and disconnects cleanly.
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher &) = delete;
    MqttPublisher &operator=(const MqttPublisher &) = delete;

    void publish(MqttMessage message);
    // Sent now if connected and again after each connect; skipped when the topic already holds it.
    void publishRetained(MqttMessage message);

    const MqttTopics &topics() const { return mTopics; }

    struct Stats
    {
        bool connected = false;
        std::uint64_t published = 0;
        std::uint64_t dropped = 0;
        std::uint64_t queued = 0;
        std::uint64_t connects = 0;
    };
    Stats stats() const;

private:
    static void onConnect(struct mosquitto *, void *self, int rc);
    static void onDisconnect(struct mosquitto *, void *self, int rc);
    // The library's own errors (a TLS handshake that failed names the certificate's fault).
    static void onLibraryLog(struct mosquitto *, void *self, int level, const char *text);
    // Says `problem` once until the next connection gets through, so that a retry every few
    // seconds does not fill the journal with the same lines.
    void tellProblem(const std::string &problem, LogLevel level = LogLevel::Warning);
    void run(std::stop_token stop);
    bool connectOnce(bool first);
    void sendWaiting();
    void pause(std::chrono::milliseconds delay, const std::stop_token &stop);
    void sayOfflineAndLeave();

    MqttConfig mConfig;
    MqttTopics mTopics;
    struct mosquitto *mMosq = nullptr;

    mutable std::mutex mLock; // the queue, the retained messages and the wake-up
    std::condition_variable_any mWake;
    std::deque<MqttMessage> mQueue;
    std::map<std::string, std::string> mRetained;
    std::deque<std::string> mRetainedToSend;          // topics, in the order they changed
    std::unordered_set<std::string> mRetainedWaiting; // the same topics, to look them up
    std::uint64_t mDropped = 0;

    std::atomic<bool> mConnected{false};
    std::atomic<bool> mJustConnected{false};
    std::atomic<std::uint64_t> mPublished{0};
    std::atomic<std::uint64_t> mConnects{0};
    std::set<std::string> mProblemsTold; // the connection thread's own
    std::jthread mThread;                // last
};

} // namespace Project2::Agent
