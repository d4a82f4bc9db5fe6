// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BallastSnapshot.h"
#include "model/RegisterMap.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Project2::Agent {

// One value the agent publishes: its word in MQTT topics (with the unit people read), its
// Prometheus family (in base units), and the register it comes from.
struct PublishedValue
{
    std::string_view topic;
    std::string_view metric;
    std::string_view help;
    const VexoDataClass *cell;
    const VexoDataClass *minutes; // an operating time's minutes register, else nullptr
    enum class Kind { Unsigned, Signed, Hours } kind;
    int topicDivisor; // topic value = register / topicDivisor
    int metricFactor; // metric value = register * metricFactor / metricDivisor
    int metricDivisor;
};

inline constexpr std::size_t PublishedValueCount = 16;
const std::array<PublishedValue, PublishedValueCount> &PublishedValues();

// 30001-30031: the input registers that hold every published value, read in one request a poll
// (the rest of the input block and the holding block are the window's, never published).
inline constexpr RegisterMap::Range PublishedInputs{0, 31};

// Where a ballast is and what it is.
struct BallastKey
{
    std::string line;
    int address = 0;
    auto operator<=>(const BallastKey &) const = default;
};

// A ballast as one poll left it: either its values, or down with the reason.
struct BallastReading
{
    BallastKey key;
    bool up = false;
    std::string failure; // why it is down
    std::string type;    // identity, once read
    // Down because the ballast refuses the read (it would every time), not through the line.
    bool refused = false;
    std::string firmware;
    bool identityKnown = false;
    std::uint16_t state = 0;
    std::uint16_t flags = 0;
    std::uint16_t capturedFlags = 0;
    struct Value
    {
        double shown = 0;  // in the topic's unit
        double metric = 0; // in the family's base unit
    };
    std::array<std::optional<Value>, PublishedValueCount> values{};
    std::chrono::system_clock::time_point readAt{};
};

// The reading of a complete read: every published value from the snapshot's blocks.
BallastReading DecodeReading(const std::string &line, const BallastSnapshot &snapshot);

// "1.234", "230", "-5": the shortest text that reads back as the same number.
std::string NumberText(double value);

} // namespace Project2::Agent
