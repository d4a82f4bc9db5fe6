// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"
#include "agent/LinePoller.h"
#include "agent/MetricsServer.h"
#include "agent/MqttPublisher.h"
#include "agent/PlantState.h"

#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace Project2::Agent {

// One configuration at work: a poller per line, and what their readings go to (the MQTT
// broker, the metrics endpoint). A new configuration is a new Agent.
class Agent : public PollSink
{
public:
    // Throws std::runtime_error when the broker's settings or the metrics address cannot be used.
    explicit Agent(AgentConfig config);
    ~Agent() override;

    void ballastPolled(const BallastReading &reading) override;
    void linePolled(const LineStats &stats) override;
    void ballastGone(const BallastKey &key) override;

    std::string metricsText() const;

private:
    AgentConfig mConfig;
    PlantState mState;
    std::mutex mAnnouncedLock;
    std::set<BallastKey> mAnnounced; // ballasts whose discovery messages went out
    // In this order, so that they stop in the reverse one: the pollers first, then what
    // they feed.
    std::unique_ptr<MqttPublisher> mMqtt;
    std::unique_ptr<MetricsServer> mMetrics;
    std::vector<std::unique_ptr<LinePoller>> mPollers;
};

} // namespace Project2::Agent
