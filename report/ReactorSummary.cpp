// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/ReactorSummary.h"

#include "model/StateNames.h"
#include "record/CsvFormat.h"

#include <algorithm>

namespace Project2::Report {

namespace {

// Ranks a report's ballasts by lamp hours and writes the ranking as CSV. summaryRows() builds a
// row per ballast from its end reading and sorts them; summaryCsv() calls it and takes the text
// fields through each row's pointer. Those pointers lead into the Report passed in, so it must
// outlive the rows and its ballasts must not move. A lampLifeHours of zero or less turns the limit
// mark off.
SummaryRow rowOf(const BallastReport &b, int limit)
{
    SummaryRow row;
    row.ballast = &b;
    row.answered = b.end.has_value();
    if (!row.answered)
        return row;
    const auto &v = b.end->values;
    row.lampHours = v[ReportSeries::LampHours];
    row.lampMinutes = v[ReportSeries::LampMinutes];
    row.pastLimit = limit > 0 && row.lampHours >= limit;
    row.flags = StateNames::SetFlagNames(v[Record::index(Record::S::ErrorsFlags)]);
    row.captured = StateNames::SetFlagNames(v[Record::index(Record::S::CaptureErrorsFlags)]);
    return row;
}

// Unanswered rows keep zero hours and minutes, so two of them tie on time and fall through to the
// address. Time is compared in minutes: 2 h 5 min is 125 and goes before 1 h 59 min, 119.
bool before(const SummaryRow &a, const SummaryRow &b)
{
    if (a.answered != b.answered)
        return a.answered;
    const int ma = a.lampHours * 60 + a.lampMinutes, mb = b.lampHours * 60 + b.lampMinutes;
    if (ma != mb)
        return ma > mb;
    return a.ballast->address < b.ballast->address;
}

// A ballast's type and firmware come from the device, a name from whoever typed it: a spreadsheet
// must not run any of them as a formula.
std::string csvField(std::string_view raw)
{
    // Guarding comes first, so the quoting test sees the text as it will be written. The field
    // a,"b comes out as "a,""b".
    const std::string text = Record::Csv::guardText(raw);
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string joined(const std::vector<std::string_view> &names)
{
    std::string text;
    for (const std::string_view name : names)
        text += (text.empty() ? "" : " ") + std::string(name);
    return text;
}

} // namespace

std::vector<SummaryRow> summaryRows(const Report &report)
{
    std::vector<SummaryRow> rows;
    for (const BallastReport &b : report.ballasts)
        rows.push_back(rowOf(b, report.visit.lampLifeHours));
    std::stable_sort(rows.begin(), rows.end(), before);
    return rows;
}

std::string summaryCsv(const Report &report)
{
    std::string csv = "address,name,type,firmware,state,lamp_hours,lamp_minutes,past_limit,flags,"
                      "captured_flags\n";
    for (const SummaryRow &row : summaryRows(report)) {
        const BallastReport &b = *row.ballast;
        csv += std::to_string(b.address) + ',' + csvField(b.name) + ',' + csvField(b.deviceType) +
               ',' + csvField(b.firmware) + ',';
        if (!row.answered) {
            // Four fields are already written; these six, five of them empty, fill the header's
            // ten columns.
            csv += "no answer,,,,,\n";
            continue;
        }
        const auto state = b.end->values[Record::index(Record::S::SystemState)];
        const std::string_view name = StateNames::SystemStateName(state);
        // A state without a name is written as its number.
        csv += csvField(name.empty() ? std::to_string(state) : std::string(name)) + ',' +
               std::to_string(row.lampHours) + ',' + std::to_string(row.lampMinutes) + ',' +
               (row.pastLimit ? "yes" : "no") + ',' + joined(row.flags) + ',' +
               joined(row.captured) + '\n';
    }
    return csv;
}

} // namespace Project2::Report
