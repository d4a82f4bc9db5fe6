// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/LineReading.h"

#include "session/BusSweep.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace Project2::Report {

namespace {

// Finds the ballasts on a line, reads them one by one, and parses address lists written as text.
// Both sweepLine() and parseAddressList() yield rising addresses in the form readBallasts() takes.
// A stop or a line error is reported in the result struct, next to whatever was gathered before
// it.
std::optional<int> address(const std::string &text)
{
    int value = 0;
    // Takes no leading space or plus sign, and the check on `end` refuses trailing characters, so
    // " 12" and "12a" both fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < MinSlaveAddress ||
        value > MaxSlaveAddress)
        return {};
    return value;
}

} // namespace

LineRead readBallasts(Bus &bus, const std::vector<int> &addresses, std::stop_token stop)
{
    LineRead read;
    for (const int a : addresses) {
        BallastSnapshot snapshot;
        snapshot.slave = a;
        const RequestOutcome outcome = ReadBallast(bus, snapshot, stop);
        // Tested before the outcome is used: the read may have been cut short, so this ballast is
        // left out and the earlier ones are returned.
        if (stop.stop_requested()) {
            read.stopped = true;
            return read;
        }
        if (outcome.result == RequestOutcome::Result::NotConnected) {
            read.error = "the port is not open";
            return read;
        }
        // A ballast that does not answer stays in the report, as not answering.
        read.ballasts.push_back(std::move(snapshot));
    }
    return read;
}

SweepResult sweepLine(Bus &bus, const LineSettings &line, bool network, int fullTimeoutMs,
                      std::stop_token stop)
{
    BusSweep::Options options;
    options.line = line;
    options.network = network;
    options.fullTimeoutMs = fullTimeoutMs;
    BusSweep sweep(bus, options);
    const SweepReport report = sweep.run(stop);
    SweepResult result;
    result.stopped = report.cancelled;
    result.error = report.lineError;
    for (const SweptBallast &b : report.found)
        result.addresses.push_back(b.address);
    std::sort(result.addresses.begin(), result.addresses.end());
    return result;
}

std::vector<int> parseAddressList(const std::string &text)
{
    // The set sorts and removes repeats: "7-9,8,1" gives 1, 7, 8, 9.
    std::set<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // The search starts at the second character, so the minus of "-5" stays with the number
        // and address() refuses it.
        const auto dash = item.find('-', 1);
        const auto from = address(item.substr(0, dash));
        const auto to = dash == std::string::npos ? from : address(item.substr(dash + 1));
        // One bad item empties the whole result: "1,,3" fails on its empty item, "9-7" on its
        // falling range.
        if (!from || !to || *to < *from)
            return {};
        for (int a = *from; a <= *to; ++a)
            out.insert(a);
    }
    return {out.begin(), out.end()};
}

} // namespace Project2::Report
