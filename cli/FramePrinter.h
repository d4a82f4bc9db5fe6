// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/FrameObserver.h"

#include <iosfwd>
#include <mutex>

namespace Project2::Cli {

// -v: every frame of the line, decoded, one line each, as it is captured.
class FramePrinter final : public FrameObserver
{
public:
    explicit FramePrinter(std::ostream &out)
        : mOut(out)
    {}
    void frameCaptured(const LineFrame &frame) override;
    void lineOpened() override;

private:
    std::ostream &mOut;
    std::mutex mMutex;
};

} // namespace Project2::Cli
