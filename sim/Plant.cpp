// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/Plant.h"

namespace Project2::Sim {

std::vector<std::uint8_t> plantAddresses()
{
    std::vector<std::uint8_t> addresses;
    for (std::uint8_t a = 1; a <= 12; ++a)
        addresses.push_back(a);
    return addresses;
}

// Lamps are changed one at a time as they fail or reach their life, so their hours are spread
// over a rated life of 12000 h; the ballasts have run for years longer than any lamp on them.
PlantHours plantHours(int address)
{
    PlantHours h;
    h.lampHours = address * 2711 % 12000;
    h.lampMinutes = address * 7 % 60;
    h.ballastHours = h.lampHours + 6000 + address * 1913 % 20000;
    h.ballastMinutes = address * 13 % 60;
    return h;
}

std::vector<std::string> plantCommands(const std::vector<std::uint8_t> &addresses)
{
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string at = "@" + std::to_string(addresses[i]) + " ";
        const PlantHours h = plantHours(addresses[i]);
        commands.push_back(at + "set LampResource_Hours " + std::to_string(h.lampHours));
        commands.push_back(at + "set LampResource_Minutes " + std::to_string(h.lampMinutes));
        commands.push_back(at + "set VexoResource_Hours " + std::to_string(h.ballastHours));
        commands.push_back(at + "set VexoResource_Minutes " + std::to_string(h.ballastMinutes));
        if (i == PlantWornLampAt)
            commands.push_back(at + "lamp worn " + std::to_string(PlantWornPercent));
        if (i == PlantNoIgnitionAt)
            commands.push_back(at + "lamp no-ignition");
    }
    return commands;
}

std::string plantHelp()
{
    return R"(PLANT (--plant): twelve ballasts at 1-12, or one at each address of --address, each
at the factory settings (its lamp starts after power-up), with the operating times
  lamp hours     = (address * 2711) mod 12000, minutes (address * 7) mod 60
  ballast hours  = lamp hours + 6000 + (address * 1913) mod 20000, minutes (address * 13) mod 60
The 4th ballast given has a lamp worn 75 % (lamp current low, flag 9 while it burns), the 9th
one whose lamp does not ignite (critical error, flag 3). "@7 silent on" silences one ballast,
"@7 silent off" brings it back. The commands come before --script and --exec, which may change
any of it.
)";
}

} // namespace Project2::Sim
