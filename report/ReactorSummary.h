// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report/BallastReport.h"

#include <string>
#include <string_view>
#include <vector>

// The summary of a whole reactor: every ballast by lamp hours, the lamps at or past the engineer's
// limit and the ballasts with flags up.
namespace Project2::Report {

struct SummaryRow
{
    const BallastReport *ballast = nullptr;
    bool answered = false; // the ballast was read at all
    int lampHours = 0;
    int lampMinutes = 0;
    bool pastLimit = false;                 // at or past VisitInfo::lampLifeHours
    std::vector<std::string_view> flags;    // the current error flags' names
    std::vector<std::string_view> captured; // the captured ones'
};

// Most hours first (the lamps to change come first); ballasts that did not answer last, by
// address.
std::vector<SummaryRow> summaryRows(const Report &report);

// The summary as CSV: a header row, then one row per ballast in the summary's order. Text fields
// are quoted where they need it, so a type name with a comma stays one field.
std::string summaryCsv(const Report &report);

} // namespace Project2::Report
