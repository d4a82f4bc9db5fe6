// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/PlantState.h"
#include "agent/ProcessStats.h"

#include <cstdint>
#include <string>

namespace Project2::Agent {

// The agent's own health beside the plant's figures.
struct AgentHealth
{
    bool mqttEnabled = false;
    bool mqttConnected = false;
    std::uint64_t mqttPublished = 0;
    std::uint64_t mqttDropped = 0;
    std::uint64_t mqttQueued = 0;
    std::uint64_t mqttConnects = 0;
    ProcessStats process;
};

// The Prometheus text exposition format (version 0.0.4): one gauge family per value with the
// labels site, line, address and type; a ballast that is down has only its vexo_ballast_up 0,
// never a stale value.
std::string RenderMetrics(const std::string &site, const PlantState::View &plant,
                          const AgentHealth &health);

// A label value with \, " and line ends escaped.
std::string EscapeLabel(std::string_view value);

} // namespace Project2::Agent
