// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"
#include "agent/BallastReading.h"

#include <string>
#include <vector>

namespace Project2::Agent {

struct MqttMessage
{
    std::string topic;
    std::string payload;
    bool retain = false;
};

// The topics of one agent:
//   <prefix>/<site>/agent/<client id>             "online" / "offline" (retained; the last will)
//   <prefix>/<site>/<line>/<address>/availability "online" / "offline" (retained)
//   <prefix>/<site>/<line>/<address>/type, /firmware   identity (retained)
//   <prefix>/<site>/<line>/<address>/<value>      each value (retained)
//   <prefix>/<site>/<line>/<address>/state, /flags     the state's and the set flags' names
//                                                 (retained)
//   <prefix>/<site>/<line>/<address>/json         the whole reading as one object, each poll
// A retained topic is sent when its value changes (and again after each connect), so a value
// that holds still costs the broker nothing and a late subscriber still has it at once; the
// JSON object goes out every poll, the plant's heartbeat.
class MqttTopics
{
public:
    MqttTopics(std::string prefix, std::string site, std::string clientId);

    std::string agent() const;
    std::string ballast(const BallastKey &key) const;
    const std::string &clientId() const { return mClientId; }

    // The retained messages (availability, identity, the values while up) and the poll's own
    // (the JSON object).
    std::vector<MqttMessage> retained(const BallastReading &reading) const;
    std::vector<MqttMessage> poll(const BallastReading &reading) const;
    // Home Assistant's discovery: one sensor per value, known only once the identity is.
    std::vector<MqttMessage> discovery(const BallastReading &reading,
                                       const std::string &discoveryPrefix) const;

private:
    std::string mPrefix;
    std::string mSite;
    std::string mClientId;
};

// The reading as one JSON object (the /json topic's payload).
std::string ReadingJson(const std::string &site, const BallastReading &reading);

// "vexo-agent-<host name>".
std::string DefaultClientId();

} // namespace Project2::Agent
