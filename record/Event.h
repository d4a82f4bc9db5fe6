// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Project2::Record {

// Something that happened at one moment: what the event log lists and a recording keeps
// beside its samples.
enum class EventKind : std::uint8_t {
    Connected,       // a session began: the port was opened (text: the port)
    Disconnected,    // the port was closed
    LinkLost,        // a pass failed after a good one (text: the status line's message)
    LinkBack,        // a pass succeeded after failed ones
    State,           // the operating state changed: old → new code
    FlagSet,         // current error flag `code` (bit 0…15) came
    FlagCleared,     // … went
    CapturedSet,     // captured error flag `code` came
    CapturedCleared, // … went
    ServiceEntered,  // the ballast reports service (new 1) or super-service (new 2) mode
    ServiceLeft,
    Write, // the user's value went to holding register `code`: old → new
    Save,  // the save command ended: new 1 saved, 0 failed (text: what was shown)
    Note,  // anything else the tool wants on record (text)
    // A reset command the ballast took clears input register `code`: old is what it held, so the
    // hours and marks that a reset wipes stay on record.
    Cleared,
};

struct Event
{
    std::int64_t timeMs = 0; // on the recorder's time axis, like Sample::timeMs
    std::int64_t wallMs = 0;
    EventKind kind = EventKind::Note;
    std::uint16_t code = 0; // register, flag bit or 0
    std::optional<std::int32_t> oldValue;
    std::optional<std::int32_t> newValue;
    std::string text;
};

// The word a recording file uses for each kind, and back.
std::string_view keyword(EventKind kind);
std::optional<EventKind> kindFromKeyword(std::string_view word);

} // namespace Project2::Record
