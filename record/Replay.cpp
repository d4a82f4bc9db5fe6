// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Replay.h"

#include <algorithm>

namespace Project2::Record {

// Turns a loaded recording into a Recorder by opening one session, then appending the samples and
// moving the events in, both in the order they were loaded.
std::unique_ptr<Recorder> replayRecorder(Csv::Loaded recording)
{
    // An empty recording still asks for room for one of each, since a SampleRing throws on
    // capacity 0.
    auto recorder = std::make_unique<Recorder>(std::max(recording.samples.size(), std::size_t{1}),
                                               std::max(recording.events.size(), std::size_t{1}));
    recorder->beginSession(recording.info);
    for (const Sample &sample : recording.samples)
        recorder->append(sample);
    for (Event &event : recording.events)
        recorder->addEvent(std::move(event));
    return recorder;
}

} // namespace Project2::Record
