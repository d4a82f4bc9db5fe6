// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"
#include "record/Recorder.h"
#include "session/BusPoller.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Project2 {

// A recording of every ballast the overview reads: one Recorder each, fed after each of the
// poller's turns with the compact block it read (30001-30015), or with a gap when the ballast did
// not answer. A ballast the poller skips while it is lost gets no samples, so its line stays
// broken until it answers again. The other series are not read in turn and stay 0; a chart of
// all ballasts offers only the compact block's (compactSeries()).
//
// Threads: recordTurn() on the poller's thread; recordings() and recorder() from any thread.
// Each Recorder locks itself; the list of them is guarded here and only grows.
class BusRecorder
{
public:
    // 8 hours at the overview's pace of a round every 500 ms.
    static constexpr std::chrono::milliseconds DefaultRoundPeriod{500};
    static constexpr std::size_t DefaultCapacity = std::chrono::hours(8) / DefaultRoundPeriod;

    struct Recording
    {
        int address = 0;
        std::shared_ptr<Record::Recorder> recorder;
    };

    // `line`: what each ballast's recording says about the line (tool, port, rate, parity, stop
    // bits); its address and identity are each ballast's own.
    explicit BusRecorder(Record::SessionInfo line, std::size_t capacity = DefaultCapacity,
                         Record::Recorder::Clock clock = {});
    ~BusRecorder();

    // After a turn of the poller: a sample of `ballast` as the turn left it.
    void recordTurn(const PolledBallast &ballast);
    // What a recording of the line at `endpoint` says of it.
    static Record::SessionInfo lineInfo(std::string tool, const Endpoint &endpoint);

    // By address, in the order the ballasts were first read.
    std::vector<Recording> recordings() const;
    std::shared_ptr<Record::Recorder> recorder(int address) const;

    // Whether the poller reads `series` at all.
    static bool compactSeries(std::size_t series);

private:
    struct Entry
    {
        Recording recording;
        std::uint64_t goodReads = 0;
        bool identityNoted = false;
    };
    Entry &entryFor(int address);
    void noteIdentity(Entry &entry, const PolledBallast &ballast);

    const Record::SessionInfo mLine;
    const std::size_t mCapacity;
    const Record::Recorder::Clock mClock;
    mutable std::mutex mLock; // guards the list; each Recorder guards itself
    std::vector<std::unique_ptr<Entry>> mEntries;
};

} // namespace Project2
