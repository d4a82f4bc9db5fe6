// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/FrameLog.h"

#include <algorithm>

namespace Project2 {

// Tallies captured frames by outcome and, while keeping is on, stores them in a ring of fixed
// capacity. frameCaptured updates the statistics, then numbers and stores a copy, all under the
// one mutex that the readers also take. Stored frames have consecutive sequence numbers, so
// framesAfter finds a ring position by subtraction. Opening the line resets the statistics but
// leaves frames and numbering alone.
void LineStatistics::count(const LineFrame &frame)
{
    using Outcome = LineFrame::Outcome;
    if (frame.echo)
        ++echoes;
    // A frame whose outcome is Noise is counted in the switch, so it is left out here to avoid
    // counting it twice.
    if (frame.noise && frame.outcome != Outcome::Noise)
        ++noise;
    switch (frame.outcome) {
    case Outcome::Request:
        ++requests;
        return;
    case Outcome::Answer:
        ++answers;
        break;
    case Outcome::Exception:
        ++exceptions;
        break;
    case Outcome::BadCrc:
        ++badCrc;
        return;
    case Outcome::Incomplete:
        ++incomplete;
        return;
    case Outcome::BadReply:
        ++badReplies;
        return;
    case Outcome::Noise:
        ++noise;
        return;
    case Outcome::Late:
        ++late;
        return;
    case Outcome::NoAnswer:
        ++noAnswer;
        return;
    }
    // Only answers and exceptions get this far; the other cases have returned. A negative time
    // means none was measured and would spoil the total.
    if (frame.responseTime.count() >= 0) {
        totalResponse += frame.responseTime;
        ++timedResponses;
        worstResponse = std::max(worstResponse, frame.responseTime);
    }
}

// A capacity of 0 becomes 1, since the ring index is taken modulo the capacity.
FrameLog::FrameLog(std::size_t capacity, bool keep)
    : mCapacity(std::max<std::size_t>(1, capacity))
    , mKeep(keep)
{}

void FrameLog::keepFrames()
{
    std::lock_guard lock(mMutex);
    if (mKeep)
        return;
    mKeep = true;
    mKeptSince = std::chrono::system_clock::now();
}

bool FrameLog::keepsFrames() const
{
    std::lock_guard lock(mMutex);
    return mKeep;
}

std::optional<std::chrono::system_clock::time_point> FrameLog::keptSince() const
{
    std::lock_guard lock(mMutex);
    return mKeptSince;
}

void FrameLog::frameCaptured(const LineFrame &frame)
{
    std::lock_guard lock(mMutex);
    mStatistics.count(frame);
    if (!mKeep)
        return;
    // Readers share this copy, so a frame they hold outlives the overwriting of its slot.
    auto stored = std::make_shared<LineFrame>(frame);
    // The number advances only for stored frames, which keeps the ring free of gaps.
    stored->sequence = ++mSequence;
    if (mRing.size() < mCapacity) {
        mRing.push_back(std::move(stored));
        return;
    }
    // Once the ring is full, mNext is the slot of the oldest frame.
    mRing[mNext] = std::move(stored);
    mNext = (mNext + 1) % mCapacity;
}

void FrameLog::lineOpened()
{
    std::lock_guard lock(mMutex);
    mStatistics = {};
}

std::vector<std::shared_ptr<const LineFrame>> FrameLog::framesAfter(std::uint64_t after,
                                                                    std::size_t limit) const
{
    std::lock_guard lock(mMutex);
    std::vector<std::shared_ptr<const LineFrame>> out;
    const std::size_t n = mRing.size();
    if (n == 0 || after >= mSequence)
        return out;
    // With capacity 4 and last sequence 10, the oldest is 7 in slot 2. Asking after 8 gives first
    // 9, two frames, from slots 0 and 1.
    const std::uint64_t oldest = mSequence - n + 1;
    const std::uint64_t first = std::max(after + 1, oldest);
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(mSequence - first + 1, limit));
    out.reserve(take);
    const std::size_t start = n < mCapacity ? 0 : mNext; // index of the oldest frame
    for (std::size_t i = 0; i < take; ++i)
        out.push_back(mRing[(start + static_cast<std::size_t>(first - oldest) + i) % n]);
    return out;
}

LineStatistics FrameLog::statistics() const
{
    std::lock_guard lock(mMutex);
    return mStatistics;
}

std::uint64_t FrameLog::lastSequence() const
{
    std::lock_guard lock(mMutex);
    return mSequence;
}

std::size_t FrameLog::size() const
{
    std::lock_guard lock(mMutex);
    return mRing.size();
}

void FrameLog::clear()
{
    std::lock_guard lock(mMutex);
    mRing.clear();
    // Refilling appends from index 0, so the wrap position must restart too. mSequence runs on, so
    // a reader's last number stays valid.
    mNext = 0;
}

} // namespace Project2
