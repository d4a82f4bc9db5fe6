// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/Agent.h"

#include "agent/Log.h"
#include "agent/MetricsText.h"

namespace Project2::Agent {

// Builds the optional MQTT publisher and metrics server first, then one poller per configured
// line, which hands its readings back through the PollSink methods. Each ballast reading updates
// mState and, with MQTT on, goes out as messages; metricsText renders that same mState on request.
// What the pollers feed must therefore exist before them.
Agent::Agent(AgentConfig config)
    : mConfig(std::move(config))
{
    if (mConfig.mqtt.enabled)
        mMqtt = std::make_unique<MqttPublisher>(mConfig.mqtt, mConfig.site);
    if (mConfig.metrics.enabled)
        mMetrics =
            std::make_unique<MetricsServer>(mConfig.metrics, [this] { return metricsText(); });
    // Adding 0.5 before the cast rounds to the nearest millisecond: 0.2999 s gives 300.4, so 300
    // and not 299.
    const auto period =
        std::chrono::milliseconds(static_cast<long long>(mConfig.periodSeconds * 1000.0 + 0.5));
    for (const LineConfig &line : mConfig.lines)
        mPollers.push_back(
            std::make_unique<LinePoller>(line, period, *this, mConfig.stateDirectory));
}

Agent::~Agent()
{
    // Pollers call into mMqtt and the metrics callback reads it, so mMqtt goes last.
    mPollers.clear();
    mMetrics.reset();
    mMqtt.reset();
}

void Agent::ballastPolled(const BallastReading &reading)
{
    mState.update(reading);
    if (!mMqtt)
        return;
    const MqttTopics &topics = mMqtt->topics();
    for (MqttMessage &message : topics.retained(reading))
        mMqtt->publishRetained(std::move(message));
    for (MqttMessage &message : topics.poll(reading))
        mMqtt->publish(std::move(message));
    if (mConfig.mqtt.homeAssistant && reading.identityKnown) {
        std::lock_guard lock(mAnnouncedLock);
        // insert reports true only for a key not yet in the set, so discovery goes out once per
        // ballast in this Agent's life.
        if (mAnnounced.insert(reading.key).second)
            for (MqttMessage &message : topics.discovery(reading, mConfig.mqtt.discoveryPrefix))
                mMqtt->publishRetained(std::move(message));
    }
}

void Agent::linePolled(const LineStats &stats)
{
    mState.update(stats);
}

void Agent::ballastGone(const BallastKey &key)
{
    mState.remove(key);
}

std::string Agent::metricsText() const
{
    AgentHealth health;
    if (mMqtt) {
        const MqttPublisher::Stats stats = mMqtt->stats();
        health.mqttEnabled = true;
        health.mqttConnected = stats.connected;
        health.mqttPublished = stats.published;
        health.mqttDropped = stats.dropped;
        health.mqttQueued = stats.queued;
        health.mqttConnects = stats.connects;
    }
    health.process = ReadProcessStats();
    return RenderMetrics(mConfig.site, mState.view(), health);
}

} // namespace Project2::Agent
