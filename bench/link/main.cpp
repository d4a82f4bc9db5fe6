// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-link: the Modbus link at the wire-time limit, against two other masters, and the
// exchange pass. Each measurement runs against its own vexo-sim with --line-timing, so the
// simulator answers no earlier than a real line could deliver the reply.
#include "bench/link/LinkOptions.h"
#include "bench/link/NullExchange.h"
#include "bench/link/OurReads.h"
#include "bench/link/PassTime.h"
#include "bench/link/PeerReads.h"
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "model/RegisterMap.h"
#include "tests/support/SimProcess.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace Project2::Bench {

namespace {

// Runs the measurements chosen by the options and prints a table row for each result. For each
// character length, measureLink goes through the rates, collects samples from our link, the null
// pair and, at 10 bits, the two peers, and compares medians with the wire-time limit or with the
// peer's time. GapTally carries our requests, t3.5 violations and failed reads across those rates
// into one closing row. measurePass separately times whole exchange passes at two fixed rates over
// three transports. A missed target shows only in its row; the exit status is 1 only when an
// exception reaches main.
constexpr double LinkTarget = 1.03;
// Highest allowed ratio of our time to a peer's. The rows print their targets as literal text, so
// a change here or to LinkTarget needs the same change in the matching rows.
constexpr double PeerTarget = 1.0;

const std::size_t InputReply =
    readReplyBytes(static_cast<std::size_t>(RegisterMap::InputBlock.count));
const std::size_t HoldingReply =
    readReplyBytes(static_cast<std::size_t>(RegisterMap::HoldingBlock.count));

std::string lineName(const WireTime &line)
{
    return std::to_string(line.baud) + " " + (line.bitsPerCharacter == 11 ? "8E1" : "8N1");
}

// The simulator is built directly in the caller's variable, so SimProcess needs neither a copy nor
// a move to be returned here.
Test::SimProcess startSim(const LinkOptions &o, const WireTime &line)
{
    return Test::SimProcess({"--baud", std::to_string(line.baud), "--line-timing", "--char-bits",
                             std::to_string(line.bitsPerCharacter), "--no-jitter"},
                            o.simPath);
}

void say(const std::string &text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Beside the limit, what the null pair took above it in the same rounds: the platform's share.
void linkRow(const char *read, const WireTime &line, double measuredMs, std::size_t replyBytes,
             const std::vector<double> &nullMs)
{
    const double limit = line.exchangeLimitMs(ReadRequestBytes, replyBytes);
    const double ratio = measuredMs / limit;
    std::string reference = "limit " + formatMs(limit) + " (" + formatDeltaMs(measuredMs - limit);
    // Without null-pair samples there is no median to take, so that part is left out. The verdict
    // doesn't depend on it: it compares our time with the limit alone.
    if (!nullMs.empty())
        reference += "; null pair " + formatDeltaMs(median(nullMs) - limit);
    printRow({"link", std::string(read) + " read, " + lineName(line), formatMs(measuredMs),
              reference + ")", formatRatio(ratio), "<= 1.03",
              verdict(ratioMeets(ratio, LinkTarget))});
}

// Sums for one character length over all its rates. Only our own reads are added, so a peer that
// breaks t3.5 does not affect the gap row.
struct GapTally
{
    std::uint64_t requests = 0;
    std::uint64_t violations = 0;
    int failures = 0;
};

// A master that starts its next request before t3.5 has passed saves that time at the price of
// the bus; it is compared at the pace the line allows.
void peerRow(const char *read, const WireTime &line, const char *peer, double oursMs,
             const ReadSamples &theirs, const std::vector<double> &theirsMs)
{
    const std::string condition = std::string(read) + ", " + lineName(line) + ", ours/" + peer;
    // A peer that gave no usable samples leaves nothing to divide by, so the row carries its error
    // text and counts as missed instead of being dropped.
    if (!theirs.usable()) {
        printRow({"peers", condition, formatMs(oursMs), theirs.error, "-", "<= 1.0", "MISSED"});
        return;
    }
    const double rawMs = median(theirsMs);
    // The counters cover the peer's reads of both blocks together, so a violation in either
    // block's reads adds the gap to both of its rows.
    const bool skipsGap = theirs.counters.gapViolations > 0;
    // One violation is enough to add a full t3.5 to the median. With ours at 97 ms, the peer at 95
    // ms and a gap of 4 ms, the ratio is 97/99, about 0.98, where the raw one shown in the
    // reference is about 1.02.
    const double legalMs = rawMs + (skipsGap ? line.gapMs() : 0);
    std::string reference = std::string(peer) + " " + formatMs(rawMs);
    if (skipsGap)
        reference += " + t3.5 (" + std::to_string(theirs.counters.gapViolations) + "/" +
                     std::to_string(theirs.counters.requests) + " requests broke it; without it " +
                     formatRatio(oursMs / rawMs) + ")";
    const double ratio = oursMs / legalMs;
    printRow({"peers", condition, formatMs(oursMs), reference, formatRatio(ratio), "<= 1.0",
              verdict(ratioMeets(ratio, PeerTarget))});
}

// Every master, the null pair included, takes its turn several times over when the peers are
// measured, so that a change in the machine's load falls on all of them alike.
void measureLink(const LinkOptions &o, int bits, GapTally &tally, bool withPeers)
{
    const int rounds = withPeers ? 3 : 1;
    for (int baud : o.rates) {
        const WireTime line{baud, bits};
        const double pairMs = line.exchangeLimitMs(ReadRequestBytes, InputReply) +
                              line.exchangeLimitMs(ReadRequestBytes, HoldingReply);
        // Rounds up so that the rounds together reach at least the wanted count: 100 repetitions
        // over 3 rounds give (100 + 2) / 3 = 34 each, 102 in all. A single round keeps the count
        // as it is.
        const int perRound =
            std::max(withPeers ? 2 : 1, (o.repetitionsFor(pairMs) + rounds - 1) / rounds);
        // One simulator serves all rounds of a rate. The masters use its line in turn, and our
        // link disconnects before measureOurReads returns, so the next one finds the port free.
        auto sim = startSim(o, line);
        say(lineName(line) + ": " + std::to_string(rounds) + " x " + std::to_string(perRound) +
            " pairs of block reads" + (withPeers ? " by each master" : ""));
        ReadSamples ours, null, mb, py;
        for (int round = 0; round < rounds; ++round) {
            ours.append(measureOurReads(sim, line, perRound));
            // The null pair gets only the line's timing, not the simulator: it talks over a pty of
            // its own and leaves the simulator's counters untouched.
            null.append(measureNullExchanges(line, perRound));
            if (!withPeers)
                continue;
            // mbpoll's time comes from the difference to a single poll, so one poll more gives
            // perRound reads in that difference. Each round still adds just one averaged sample
            // per block.
            mb.append(measureMbpoll(sim, line, perRound + 1));
            py.append(measurePymodbus(sim, line, perRound, o.pymodbusScript));
        }
        tally.requests += ours.counters.requests;
        tally.violations += ours.counters.gapViolations;
        tally.failures += ours.failures;
        const double oursInput = median(ours.inputMs);
        const double oursHolding = median(ours.holdingMs);
        // Our reads are measured even when only the peers were asked for, since the peer rows
        // divide by them; just the rows against the limit are left out.
        if (o.link) {
            if (!null.error.empty())
                say("null pair: " + null.error);
            linkRow("04x42", line, oursInput, InputReply, null.inputMs);
            linkRow("03x46", line, oursHolding, HoldingReply, null.holdingMs);
        }
        if (!withPeers)
            continue;
        peerRow("04x42", line, "mbpoll", oursInput, mb, mb.inputMs);
        peerRow("03x46", line, "mbpoll", oursHolding, mb, mb.holdingMs);
        peerRow("04x42", line, "pymodbus", oursInput, py, py.inputMs);
        peerRow("03x46", line, "pymodbus", oursHolding, py, py.holdingMs);
    }
}

const char *transportName(Test::SimLine line)
{
    // There is no default case, so a compiler that checks enum switches can point out a new
    // SimLine value. The pty has no suffix, which leaves the serial rows with the plain line name.
    switch (line) {
    case Test::SimLine::Pty:
        return "";
    case Test::SimLine::Tcp:
        return ", RTU over TCP";
    case Test::SimLine::Mbap:
        return ", Modbus TCP";
    }
    return "";
}

// The same passes to the simulator on its pty and behind a gateway of each kind on loopback, at
// the same line timing (the simulator keeps the gateway's serial side's pace): what the network
// adds to a pass.
void measurePass(const LinkOptions &o)
{
    for (int baud : {9600, 115200}) {
        const WireTime line{baud, 10};
        // One round is an idle pass and a pass with all writes, hence two reads of each block and
        // 26 writes, one for each cell of the write list. The null-pair and recorder passes on the
        // pty come on top of this estimate.
        const int reps =
            o.repetitionsFor(2 * line.exchangeLimitMs(ReadRequestBytes, InputReply) +
                             2 * line.exchangeLimitMs(ReadRequestBytes, HoldingReply) +
                             26 * line.exchangeLimitMs(WriteSingleBytes, WriteSingleBytes));
        // Filled by the pty run and used as the divisor for the gateways, so the pty must stay
        // first in the list below.
        PassTimes serial;
        for (const Test::SimLine kind :
             {Test::SimLine::Pty, Test::SimLine::Tcp, Test::SimLine::Mbap}) {
            const bool onPty = kind == Test::SimLine::Pty;
            Test::SimProcess sim(kind,
                                 {"--baud", std::to_string(line.baud), "--line-timing",
                                  "--char-bits", std::to_string(line.bitsPerCharacter),
                                  "--no-jitter"},
                                 o.simPath);
            say("pass " + lineName(line) + transportName(kind) + ": " + std::to_string(reps) +
                " pairs of passes");
            // Off the pty the null pair is not run, and the recorder passes are skipped with it,
            // so those figures stay 0 and must not be used in the gateway rows.
            const PassTimes t = measurePasses(sim, line, reps, onPty);
            if (onPty)
                serial = t;
            // The t3.5 count matters only on the pty; behind a gateway only failed passes do. On
            // the pty the failures include those of the recorder passes, so one failure there
            // marks the plain rows too.
            const bool clean = t.failures == 0 && (!onPty || t.counters.gapViolations == 0);
            const std::string note = clean ? ""
                                           : " (" + std::to_string(t.failures) + " failed, " +
                                                 std::to_string(t.counters.gapViolations) +
                                                 " t3.5 violations)";
            auto row = [&](const char *what, double ms, double limit, double nullMs,
                           double serialMs) {
                const std::string name =
                    std::string(what) + ", " + lineName(line) + transportName(kind) + note;
                // The pty rows are judged against the wire-time limit and leave the lambda here. A
                // good ratio is not enough: a failed pass or a gap violation also turns the
                // verdict.
                if (onPty) {
                    const double ratio = ms / limit;
                    printRow({"pass", name, formatMs(ms),
                              "limit " + formatMs(limit) + " (+" + formatMs(ms - limit) +
                                  "; null pair +" + formatMs(nullMs - limit) + ")",
                              formatRatio(ratio), "<= 1.03",
                              verdict(ratioMeets(ratio, LinkTarget) && clean)});
                    return;
                }
                // Against the serial pass, not a target: the network's own cost.
                printRow({"pass", name, formatMs(ms),
                          "serial " + formatMs(serialMs) + " (" + (ms >= serialMs ? "+" : "") +
                              formatMs(ms - serialMs) + "), limit " + formatMs(limit),
                          formatRatio(ms / serialMs), "-", clean ? "-" : "FAILED"});
            };
            row("pass, 0 writes pending", t.idleMs, t.idleLimitMs, t.nullIdleMs, serial.idleMs);
            row("pass, 26 writes pending", t.allWritesMs, t.allWritesLimitMs, t.nullAllWritesMs,
                serial.allWritesMs);
            // The recorder passes exist only for the pty run, so the gateways have no such rows.
            if (!onPty)
                continue;
            // The recorder on the exchange thread: the same pass, its median beside the one
            // without.
            auto recorded = [&](const char *what, double ms, double without) {
                // The divisor is the measured pass without the recorder, not the limit: 200 ms
                // without it and 201 ms with it give 1.005, within the 1.01 allowed.
                const double ratio = ms / without;
                printRow({"pass",
                          std::string(what) + ", recorder attached, " + lineName(line) + note,
                          formatMs(ms),
                          "without it " + formatMs(without) + " (" + (ms >= without ? "+" : "-") +
                              formatMs(std::abs(ms - without)) + ")",
                          formatRatio(ratio), "<= 1.01", verdict(ratio <= 1.01 && clean)});
            };
            recorded("pass, 0 writes pending", t.recordedIdleMs, t.idleMs);
            recorded("pass, 26 writes pending", t.recordedAllWritesMs, t.allWritesMs);
        }
    }
}

// One failed read fails this row even with no violations, because a run that lost reads does not
// show that the gap was kept.
void gapRow(int bits, const GapTally &tally, std::size_t rates)
{
    printRow({"link",
              "t3.5 violations, our block reads, " + std::to_string(rates) +
                  (rates == 1 ? " rate, " : " rates, ") + (bits == 11 ? "11" : "10") +
                  "-bit characters",
              std::to_string(tally.violations) + " of " + std::to_string(tally.requests),
              tally.failures ? std::to_string(tally.failures) + " reads failed" : "-", "-", "0",
              verdict(tally.violations == 0 && tally.failures == 0)});
}

} // namespace

int run(int argc, char **argv)
{
    const LinkOptions o = parseLinkOptions(argc, argv);
    if (o.link || o.peers) {
        for (int bits : o.charBits) {
            // The peers are compared only at 10 bits, so without the link rows another character
            // length would be measured for nothing.
            if (!o.link && bits != 10)
                continue;
            // A new tally for each character length keeps the 10-bit and 11-bit counts in separate
            // rows.
            GapTally tally;
            measureLink(o, bits, tally, o.peers && bits == 10);
            gapRow(bits, tally, o.rates.size());
        }
    }
    if (o.pass)
        measurePass(o);
    return 0;
}

} // namespace Project2::Bench

int main(int argc, char **argv)
{
    // Catching here guarantees that the stack unwinds, so a null pair in use when something throws
    // still gets to stop its child. Errors from parsing the options end here too.
    try {
        return Project2::Bench::run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vexo-bench-link: %s\n", e.what());
        return 1;
    }
}
