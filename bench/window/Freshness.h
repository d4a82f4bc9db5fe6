// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace Project2 {
class MyForm;
namespace Test {
class SimProcess;
}
} // namespace Project2

namespace Project2::Bench {

struct Freshness
{
    std::vector<double> latencyMs; // console command sent -> new value in its box
    int missed = 0;                // changes not on screen within the wait
};

// Changes the mains voltage (30001) through the simulator's console `changes` times and times
// each new value until the window's voltage box shows it.
Freshness measureFreshness(MyForm &window, Test::SimProcess &sim, int changes);

} // namespace Project2::Bench
