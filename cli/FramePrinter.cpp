// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/FramePrinter.h"

#include "link/FrameText.h"

#include <ostream>

namespace Project2::Cli {

void FramePrinter::frameCaptured(const LineFrame &frame)
{
    const std::lock_guard lock(mMutex);
    mOut << frameLine(frame) << std::endl;
}

void FramePrinter::lineOpened()
{
    const std::lock_guard lock(mMutex);
    mOut << "-- port opened" << std::endl;
}

} // namespace Project2::Cli
