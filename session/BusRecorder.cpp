// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BusRecorder.h"

#include "model/RegisterMap.h"

#include <algorithm>

namespace Project2 {

namespace {

// Turns the poller's turns into one recording per ballast address. A turn finds or creates the
// address's entry, compares its good-read count with the last one seen to choose a sample or a
// gap, appends the compact block's values, then adds the identity once it is known. The lock
// covers only the entry list; an entry's counters are touched outside it, so turns must come from
// one thread. Readers get shared pointers to the live recorders.
std::size_t compactOffset(std::size_t series)
{
    return Record::Series[series].reg - RegisterMap::FirstInputRegister;
}

} // namespace

// A capacity of 0 is raised to 1, so each recorder has room for at least one sample.
BusRecorder::BusRecorder(Record::SessionInfo line, std::size_t capacity,
                         Record::Recorder::Clock clock)
    : mLine(std::move(line))
    , mCapacity(capacity == 0 ? 1 : capacity)
    , mClock(std::move(clock))
{}

BusRecorder::~BusRecorder() = default;

Record::SessionInfo BusRecorder::lineInfo(std::string tool, const Endpoint &endpoint)
{
    Record::SessionInfo info;
    info.tool = std::move(tool);
    info.port = endpoint.port;
    info.baudrate = endpoint.baud;
    // Parity other than even or odd is recorded as 'N'. The address stays unset here; entryFor()
    // fills it in for each ballast.
    info.parity = endpoint.parity == SerialParity::Even  ? 'E'
                  : endpoint.parity == SerialParity::Odd ? 'O'
                                                         : 'N';
    info.stopBits = endpoint.stopBits == SerialStopBits::Two ? 2 : 1;
    return info;
}

bool BusRecorder::compactSeries(std::size_t series)
{
    const std::uint16_t reg = Record::Series[series].reg;
    // The range is half-open: a block of 15 registers from 30001 takes 30015 but not 30016.
    const auto first = RegisterMap::FirstInputRegister + BusPoller::CompactBlock.start;
    return reg >= first && reg < first + BusPoller::CompactBlock.count;
}

// The returned reference outlives the lock: entries are held by pointer and never removed, so
// growth of the list does not move them.
BusRecorder::Entry &BusRecorder::entryFor(int address)
{
    const std::lock_guard lock(mLock);
    for (const auto &e : mEntries)
        if (e->recording.address == address)
            return *e;
    auto entry = std::make_unique<Entry>();
    entry->recording.address = address;
    // Its gaps are in the samples; no events are recorded for it.
    entry->recording.recorder = std::make_shared<Record::Recorder>(mCapacity, 1, mClock);
    Record::SessionInfo info = mLine;
    info.address = address;
    // The start comes from the recorder's own clock, which also stamps the samples.
    const Record::Stamp at = entry->recording.recorder->now();
    info.startWallMs = at.wallMs;
    info.startTimeMs = at.timeMs;
    entry->recording.recorder->beginSession(std::move(info));
    mEntries.push_back(std::move(entry));
    return *mEntries.back();
}

void BusRecorder::noteIdentity(Entry &entry, const PolledBallast &ballast)
{
    // The identity may arrive turns after the session began, so this is tried every turn until it
    // succeeds.
    if (entry.identityNoted || !ballast.snapshot.identityRead)
        return;
    entry.recording.recorder->setSessionIdentity(ballast.snapshot.deviceName,
                                                 ballast.snapshot.softVersion);
    entry.identityNoted = true;
}

void BusRecorder::recordTurn(const PolledBallast &ballast)
{
    Entry &entry = entryFor(ballast.snapshot.slave);
    Record::Recorder &recorder = *entry.recording.recorder;
    const Record::Stamp at = recorder.now();
    Record::Sample sample;
    sample.timeMs = at.timeMs;
    sample.wallMs = at.wallMs;
    // A count going from 4 to 5 is a good turn; 5 again is a gap.
    const bool good = ballast.goodReads != entry.goodReads;
    entry.goodReads = ballast.goodReads;
    sample.status = good ? Record::SampleStatus::Ok : Record::SampleStatus::Gap;
    // A gap keeps the last values read: they are no value in a chart, and cost no bits.
    for (std::size_t s = 0; s < Record::SeriesCount; ++s)
        if (compactSeries(s))
            sample.values[s] = ballast.snapshot.input[compactOffset(s)].value_or(0);
    recorder.append(sample);
    noteIdentity(entry, ballast);
}

std::vector<BusRecorder::Recording> BusRecorder::recordings() const
{
    const std::lock_guard lock(mLock);
    std::vector<Recording> out;
    out.reserve(mEntries.size());
    for (const auto &e : mEntries)
        out.push_back(e->recording);
    return out;
}

// Null until the address has had its first turn.
std::shared_ptr<Record::Recorder> BusRecorder::recorder(int address) const
{
    const std::lock_guard lock(mLock);
    for (const auto &e : mEntries)
        if (e->recording.address == address)
            return e->recording.recorder;
    return nullptr;
}

} // namespace Project2
