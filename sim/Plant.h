// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Project2::Sim {

// The reactor that --plant sets up for the demo, the screenshots and the tests: twelve ballasts
// relamped at different times, one lamp near the end of its life and one that will not strike.
// Everything is a function of the address, so a test can predict what each ballast shows.

std::vector<std::uint8_t> plantAddresses(); // 1..12

// Operating time at start, whole hours and the minutes beyond them.
struct PlantHours
{
    int lampHours = 0;
    int lampMinutes = 0;
    int ballastHours = 0;
    int ballastMinutes = 0;
};
PlantHours plantHours(int address);

// Positions in the list of addresses (from 0) of the ballast with the worn lamp and of the one
// whose lamp does not ignite.
inline constexpr std::size_t PlantWornLampAt = 3;
inline constexpr std::size_t PlantNoIgnitionAt = 8;
inline constexpr int PlantWornPercent = 75;

// The console commands that make a line of these addresses the plant.
std::vector<std::string> plantCommands(const std::vector<std::uint8_t> &addresses);

// The PLANT section of --help.
std::string plantHelp();

} // namespace Project2::Sim
