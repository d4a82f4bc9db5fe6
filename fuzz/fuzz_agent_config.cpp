// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-agent's configuration reader: any bytes give either a configuration or a message, never
// both or neither; what it accepts holds only settings within their ranges.
#include "agent/AgentConfig.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Agent::ConfigResult result = Agent::ParseConfigText(text);
    require(result.config.has_value() == result.error.empty());
    if (!result.config)
        return 0;
    const Agent::AgentConfig &config = *result.config;
    require(config.periodSeconds >= 0.1 && config.periodSeconds <= 86400);
    for (const Agent::LineConfig &line : config.lines) {
        require(!line.port.empty() && !line.name.empty());
        require(line.find != !line.addresses.empty());
        for (int address : line.addresses)
            require(address >= MinSlaveAddress && address <= MaxSlaveAddress);
    }
    require(!config.mqtt.enabled || (config.mqtt.port >= 1 && config.mqtt.port <= 65535));
    require(!Agent::DescribeConfig(config).empty());
    return 0;
}
