// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/FrameObserver.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Project2 {

// Counts since the port was last opened.
struct LineStatistics
{
    std::uint64_t requests = 0;
    std::uint64_t answers = 0; // good answers
    std::uint64_t exceptions = 0;
    std::uint64_t badCrc = 0;
    std::uint64_t incomplete = 0;
    std::uint64_t badReplies = 0;
    std::uint64_t noise = 0; // frames that were noise, or had noise around them
    std::uint64_t late = 0;
    std::uint64_t noAnswer = 0;
    std::uint64_t echoes = 0;
    std::chrono::microseconds totalResponse{0}; // over answers and exceptions
    std::uint64_t timedResponses = 0;
    std::chrono::microseconds worstResponse{0};

    std::chrono::microseconds meanResponse() const
    {
        return timedResponses ? totalResponse / static_cast<std::int64_t>(timedResponses)
                              : std::chrono::microseconds{0};
    }
    void count(const LineFrame &frame);
};

// The last `capacity` frames of the line and the statistics since connect. Frames come in on
// the thread doing the requests; the line view takes them in batches by sequence number. A
// ring, so a long session costs a fixed amount of memory (about 29 MB for 100 000 frames of
// block reads).
//
// A log made with `keep` false counts the statistics but stores no frame until keepFrames():
// a session's log waits until the window's line view is first opened, so a session in which
// nobody looks at the line does not carry those megabytes.
class FrameLog final : public FrameObserver
{
public:
    static constexpr std::size_t DefaultCapacity = 100'000;

    explicit FrameLog(std::size_t capacity = DefaultCapacity, bool keep = true);

    // From now on frames are kept (again calls change nothing).
    void keepFrames();
    bool keepsFrames() const;
    // When keeping began: nullopt for a log that kept frames from the start.
    std::optional<std::chrono::system_clock::time_point> keptSince() const;

    void frameCaptured(const LineFrame &frame) override;
    void lineOpened() override;

    // Frames with a sequence number above `after`, oldest first, at most `limit`. Shared, not
    // copied: the line view keeps the same frames without a second copy.
    std::vector<std::shared_ptr<const LineFrame>> framesAfter(std::uint64_t after,
                                                              std::size_t limit) const;
    LineStatistics statistics() const;
    std::uint64_t lastSequence() const;
    std::size_t size() const;
    std::size_t capacity() const { return mCapacity; }
    // Forgets the frames; the statistics run on until the next connect.
    void clear();

private:
    const std::size_t mCapacity;
    mutable std::mutex mMutex;
    std::vector<std::shared_ptr<const LineFrame>> mRing; // grows to the capacity, then wraps
    std::size_t mNext = 0;                               // where the next frame goes once full
    std::uint64_t mSequence = 0;
    LineStatistics mStatistics;
    bool mKeep;
    std::optional<std::chrono::system_clock::time_point> mKeptSince;
};

} // namespace Project2
