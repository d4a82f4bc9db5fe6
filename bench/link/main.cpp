// vexo-bench-link: the Modbus link at the wire-time limit, against two other masters, and the
// exchange pass. Each measurement runs against its own vexo-sim with --line-timing, so the
// simulator answers no earlier than a real line could deliver the reply.
#include "bench/link/LinkOptions.h"
#include "bench/link/OurReads.h"
#include "bench/link/PassTime.h"
#include "bench/link/PeerReads.h"
#include "bench/support/Table.h"
#include "model/RegisterMap.h"
#include "tests/support/SimProcess.h"

#include <cstdio>
#include <exception>
#include <string>

namespace Project2::Bench {

namespace {

constexpr double LinkTarget = 1.03;
constexpr double PeerTarget = 1.0;

const std::size_t InputReply =
    readReplyBytes(static_cast<std::size_t>(RegisterMap::InputBlock.count));
const std::size_t HoldingReply =
    readReplyBytes(static_cast<std::size_t>(RegisterMap::HoldingBlock.count));

std::string lineName(const WireTime &line)
{
    return std::to_string(line.baud) + " " + (line.bitsPerCharacter == 11 ? "8E1" : "8N1");
}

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

void linkRow(const char *read, const WireTime &line, double measuredMs, std::size_t replyBytes)
{
    const double limit = line.exchangeLimitMs(ReadRequestBytes, replyBytes);
    const double ratio = measuredMs / limit;
    printRow({"link", std::string(read) + " read, " + lineName(line), formatMs(measuredMs),
              "limit " + formatMs(limit) + " (+" + formatMs(measuredMs - limit) + ")",
              formatRatio(ratio), "<= 1.03", verdict(ratio <= LinkTarget)});
}

struct GapTally
{
    std::uint64_t requests = 0;
    std::uint64_t violations = 0;
    int failures = 0;
};

void measureLink(const LinkOptions &o, int bits, GapTally &tally, bool withPeers)
{
    for (int baud : o.rates) {
        const WireTime line{baud, bits};
        const double pairMs = line.exchangeLimitMs(ReadRequestBytes, InputReply) +
                              line.exchangeLimitMs(ReadRequestBytes, HoldingReply);
        const int reps = o.repetitionsFor(pairMs);
        auto sim = startSim(o, line);
        say("link " + lineName(line) + ": " + std::to_string(reps) + " pairs of block reads");
        const ReadTimes ours = measureOurReads(sim, line, reps);
        tally.requests += ours.counters.requests;
        tally.violations += ours.counters.gapViolations;
        tally.failures += ours.failures;
        if (o.link) {
            linkRow("04x42", line, ours.inputMs, InputReply);
            linkRow("03x46", line, ours.holdingMs, HoldingReply);
        }
        if (!withPeers)
            continue;
        say("peers " + lineName(line) + ": mbpoll");
        const PeerTimes mb = measureMbpoll(sim, line, reps);
        say("peers " + lineName(line) + ": pymodbus");
        const PeerTimes py = measurePymodbus(sim, line, reps, o.pymodbusScript);
        // A master that starts its next request before t3.5 has passed saves that time at the
        // price of the bus; it is compared at the pace the line allows.
        auto peerRow = [&](const char *read, const char *peer, double oursMs, const PeerTimes &p,
                           double theirsMs) {
            if (!p.error.empty()) {
                printRow({"peers", std::string(read) + ", " + lineName(line) + ", ours/" + peer,
                          formatMs(oursMs), p.error, "-", "<= 1.0", "MISSED"});
                return;
            }
            const bool skipsGap = p.counters.gapViolations > 0;
            const double legalMs = theirsMs + (skipsGap ? line.gapMs() : 0);
            std::string reference = std::string(peer) + " " + formatMs(theirsMs);
            if (skipsGap)
                reference += " + t3.5 (" + std::to_string(p.counters.gapViolations) + "/" +
                             std::to_string(p.counters.requests) +
                             " requests broke it; without it " + formatRatio(oursMs / theirsMs) +
                             ")";
            const double ratio = oursMs / legalMs;
            printRow({"peers", std::string(read) + ", " + lineName(line) + ", ours/" + peer,
                      formatMs(oursMs), reference, formatRatio(ratio), "<= 1.0",
                      verdict(ratio <= PeerTarget)});
        };
        peerRow("04x42", "mbpoll", ours.inputMs, mb, mb.inputMs);
        peerRow("03x46", "mbpoll", ours.holdingMs, mb, mb.holdingMs);
        peerRow("04x42", "pymodbus", ours.inputMs, py, py.inputMs);
        peerRow("03x46", "pymodbus", ours.holdingMs, py, py.holdingMs);
    }
}

void measurePass(const LinkOptions &o)
{
    for (int baud : {9600, 115200}) {
        const WireTime line{baud, 10};
        const int reps =
            o.repetitionsFor(2 * line.exchangeLimitMs(ReadRequestBytes, InputReply) +
                             2 * line.exchangeLimitMs(ReadRequestBytes, HoldingReply) +
                             26 * line.exchangeLimitMs(WriteSingleBytes, WriteSingleBytes));
        auto sim = startSim(o, line);
        say("pass " + lineName(line) + ": " + std::to_string(reps) + " pairs of passes");
        const PassTimes t = measurePasses(sim, line, reps);
        const bool clean = t.failures == 0 && t.counters.gapViolations == 0;
        const std::string note = clean ? ""
                                       : " (" + std::to_string(t.failures) + " failed, " +
                                             std::to_string(t.counters.gapViolations) +
                                             " t3.5 violations)";
        auto row = [&](const char *what, double ms, double limit) {
            const double ratio = ms / limit;
            printRow({"pass", std::string(what) + ", " + lineName(line) + note, formatMs(ms),
                      "limit " + formatMs(limit), formatRatio(ratio), "<= 1.03",
                      verdict(ratio <= LinkTarget && clean)});
        };
        row("pass, 0 writes pending", t.idleMs, t.idleLimitMs);
        row("pass, 26 writes pending", t.allWritesMs, t.allWritesLimitMs);
    }
}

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
            if (!o.link && bits != 10)
                continue;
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
    try {
        return Project2::Bench::run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vexo-bench-link: %s\n", e.what());
        return 1;
    }
}
