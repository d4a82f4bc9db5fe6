// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/BallastModel.h"
#include "sim/FaultInjector.h"
#include "sim/SlaveEngine.h"

#include <cstdint>

namespace Project2::Sim {

// One ballast on the line: its registers and lamp, the faults injected into its replies and its
// Modbus slave. Not movable: the slave holds on to the other two.
struct Ballast
{
    Ballast(const ModelConfig &config, std::uint32_t faultSeed)
        : model(config)
        , faults(faultSeed)
        , engine(model, faults)
    {}
    Ballast(const Ballast &) = delete;
    Ballast &operator=(const Ballast &) = delete;

    BallastModel model;
    FaultInjector faults;
    SlaveEngine engine;
};

} // namespace Project2::Sim
