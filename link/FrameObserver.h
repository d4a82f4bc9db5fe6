// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LineFrame.h"

namespace Project2 {

// Receives every frame a ModbusClient writes or reads, on the thread doing the request. It must
// be quick: the request is waiting on it.
class FrameObserver
{
public:
    virtual ~FrameObserver() = default;
    virtual void frameCaptured(const LineFrame &frame) = 0;
    // The port was (re)opened: statistics count from here.
    virtual void lineOpened() {}
};

} // namespace Project2
