// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Event.h"

#include <array>
#include <utility>

namespace Project2::Record {

namespace {

// Serves both directions, so a changed word makes rows in existing recordings unreadable. The 15
// must match the entries: a larger number would add empty words, and an empty event cell would
// then be taken as a kind.
constexpr std::array<std::pair<EventKind, std::string_view>, 15> Keywords{{
    {EventKind::Connected, "connected"},
    {EventKind::Disconnected, "disconnected"},
    {EventKind::LinkLost, "link-lost"},
    {EventKind::LinkBack, "link-back"},
    {EventKind::State, "state"},
    {EventKind::FlagSet, "flag-set"},
    {EventKind::FlagCleared, "flag-cleared"},
    {EventKind::CapturedSet, "captured-set"},
    {EventKind::CapturedCleared, "captured-cleared"},
    {EventKind::ServiceEntered, "service-entered"},
    {EventKind::ServiceLeft, "service-left"},
    {EventKind::Write, "write"},
    {EventKind::Save, "save"},
    {EventKind::Note, "note"},
    {EventKind::Cleared, "cleared"},
}};

} // namespace

std::string_view keyword(EventKind kind)
{
    for (const auto &[k, word] : Keywords)
        if (k == kind)
            return word;
    return "note";
}

// The match is exact, including case. RowReader refuses the row on nullopt, whereas keyword()
// falls back to "note".
std::optional<EventKind> kindFromKeyword(std::string_view word)
{
    for (const auto &[k, w] : Keywords)
        if (w == word)
            return k;
    return std::nullopt;
}

} // namespace Project2::Record
