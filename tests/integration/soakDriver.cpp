// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-soak: the device link and the exchange thread against the simulator for a long time, with
// random line faults, a user who keeps changing a setting and a window that keeps reading.
// Prints what it saw and exits 0 only if nothing was lost, nothing hung and nothing grew.
//
//   vexo-soak --minutes M [--baud N] [--fault-rate P] [--seed N] [--sim PATH]
#include "link/ExchangeLoop.h"
#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"
#include "reliabilityWriteLog.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SimProcess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Project2;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Ctrl-C or a TERM ends the run early but in order, so the simulator child is stopped too.
volatile std::sig_atomic_t interrupted = 0;

// Does nothing but set the flag, because a signal handler may do very little else. The loops in
// main() look at the flag and then leave by the normal path, where destructors run.
void onStopSignal(int)
{
    interrupted = 1;
}

// The defaults stand for options not given on the command line. The seed feeds both the simulator
// and the driver's own random choices. sim is filled in by main() before parsing, so --sim
// replaces it.
struct Settings
{
    double minutes = 1;
    int baud = 115200;
    double faultRate = 0.01; // share of replies spoiled, all kinds together
    unsigned seed = 1;
    std::string sim;
};

// Every kind of line fault the simulator makes, with the parameter it takes. Exceptions use
// "slave device failure", which asks for another try (a refusal would rightly drop a write).
std::vector<std::string> faultCommands(double rate, int timeoutMs)
{
    // The late kind is built from the response timeout: at 115200 baud the timeout is 250 ms and
    // the command asks for "late 500", twice the time the link waits.
    const std::vector<std::string> kinds{
        "crc",      "noise",          "short",           "trailing",
        "wrong-id", "wrong-function", "bytecount-short", "bytecount-long",
        "echo",     "drop",           "exception 4",     "late " + std::to_string(2 * timeoutMs)};
    std::vector<std::string> commands;
    // The rate is split evenly over the twelve kinds, so 0.01 gives about 0.00083 for one kind.
    const double each = rate / static_cast<double>(kinds.size());
    for (const auto &kind : kinds) {
        // A stream keeps six significant digits, as in "fault crc 0.000833333". std::to_string
        // would keep six decimals and round very small shares to 0.
        std::ostringstream line;
        line << "fault " << kind << ' ' << each;
        commands.push_back(line.str());
    }
    return commands;
}

// The response timeout that the window chooses for a rate.
int timeoutForBaud(int baud)
{
    static const std::map<int, int> table{{1200, 2500}, {2400, 1250}, {4800, 750},  {9600, 500},
                                          {14400, 500}, {19200, 500}, {28800, 500}, {38400, 250},
                                          {57600, 250}, {76800, 250}, {115200, 250}};
    // A rate outside the table gets 500 ms; 56000, for example, is not listed.
    const auto it = table.find(baud);
    return it == table.end() ? 500 : it->second;
}

// Reads one number from a /proc status file. The key must stand at the start of a line with its
// colon, and strtol skips the blanks before the number and stops at the unit: "VmRSS:   5120 kB"
// gives 5120. A file that cannot be opened, or a key that is not found, gives -1.
long statusField(const std::string &path, const std::string &key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

// Resident memory in kB, of this process by default or of the one whose pid is given. It is -1
// once that process has no status file.
long rssKb(const std::string &pid = "self")
{
    return statusField("/proc/" + pid + "/status", "VmRSS");
}

// Counts the entries of /proc/self/fd, passing over "." and "..". A fixed count before and after
// the link's lifetime shows whether the link left a descriptor open. If the directory cannot be
// opened the result is -1.
int openDescriptors()
{
    int count = 0;
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (const dirent *entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count - 1; // the directory's own descriptor
}

// The space before the key keeps a short name from matching the tail of a longer one. The number
// starts after that space, the key and "=": for "faults" that is 6 + 2 = 8 characters past the
// match. A missing key gives -1.
long field(const std::string &stats, const std::string &key)
{
    const auto at = stats.find(" " + key + "=");
    return at == std::string::npos ? -1
                                   : std::strtol(stats.c_str() + at + key.size() + 2, nullptr, 10);
}

// What the window's refresh reads every 500 ms.
std::size_t refreshLikeTheWindow(const VexoModbusClass &link)
{
    // The sum means nothing as a figure. It gives the reads a use, and main() checks at the end
    // that it is above zero. A cell without a value adds 0, as does an empty register entry below.
    std::size_t seen = 0;
    for (const auto &named : RegisterMap::AllCells) {
        std::uint16_t value = 0;
        seen += named.cell->GetValue(value) ? value : 0;
    }
    seen += link.Status().detail.size() + link.sDeviceName().size() + link.TXPackets;
    for (const auto &e : link.WorkAnalogInputRegister())
        seen += e.value_or(0);
    for (const auto &e : link.WorkHoldingInputRegister())
        seen += e.value_or(0);
    return seen;
}

// The longest time between two requests while the link is up: a request that outlives all its
// tries and the settling after them is a hang.
class HangWatch
{
public:
    // Sampling starts at construction, before a limit is set. The link is held by reference and
    // must outlive the watch; main() declares the link first, so it is destroyed later.
    explicit HangWatch(const VexoModbusClass &link)
        : mLink(link)
        , mThread([this](std::stop_token stop) { run(stop); })
    {}
    std::chrono::milliseconds longest() const { return std::chrono::milliseconds(mLongest); }
    // Counts stalls, not samples: one long silence adds one, however long it lasts.
    long overLimit() const { return mOverEvents; }
    // The limit is atomic because the thread is already running when it is set. Until then it is
    // 0, which means that no stall is counted, though the longest one is still measured.
    void setLimit(std::chrono::milliseconds limit) { mLimit = limit.count(); }

private:
    // Samples the request counter about every 5 ms, so a measured gap is that coarse. The first
    // sample is the starting point for the first gap.
    void run(std::stop_token stop)
    {
        std::uint32_t lastTx = mLink.TXPackets;
        auto lastChange = Clock::now();
        bool counted = false;
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(5ms);
            const auto now = Clock::now();
            const std::uint32_t tx = mLink.TXPackets;
            // A test for change, not for growth, so the 32-bit counter may wrap to 0 without
            // looking like a stall.
            if (tx != lastTx) {
                lastTx = tx;
                lastChange = now;
                counted = false;
                continue;
            }
            const auto stalled =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - lastChange).count();
            // The read and the store are two separate steps, which is enough because no other
            // thread writes this field.
            mLongest = std::max<long>(mLongest, stalled);
            if (!counted && mLimit > 0 && stalled > mLimit) {
                ++mOverEvents;
                counted = true;
            }
        }
    }

    const VexoModbusClass &mLink;
    std::atomic<long> mLongest{0};
    std::atomic<long> mLimit{0};
    std::atomic<long> mOverEvents{0};
    // Must stay the last member: the thread uses the fields above, so they have to be initialised
    // before it starts. On destruction it goes first, and std::jthread asks it to stop and joins
    // it while those fields still exist.
    std::jthread mThread;
};

// Options come in pairs of name and value. An unknown name, or a name with nothing after it, makes
// main() print the usage text. No arguments at all is valid and keeps the defaults.
bool parseArgs(int argc, char **argv, Settings &s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char *v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v)
            return false;
        if (a == "--minutes")
            s.minutes = std::atof(v);
        else if (a == "--baud")
            s.baud = std::atoi(v);
        else if (a == "--fault-rate")
            s.faultRate = std::atof(v);
        else if (a == "--seed")
            s.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--sim")
            s.sim = v;
        else
            return false;
        // Steps over the value, and the loop's own increment steps over the name.
        ++i;
    }
    // atof and strtoul give 0 for text that is no number, so unreadable minutes or an unreadable
    // seed are refused here along with a plain 0.
    return s.minutes > 0 && s.seed > 0;
}

} // namespace

// Exits with 2 for bad arguments, 1 for a failed or interrupted run and 0 for a full run that
// passed its checks.
int main(int argc, char **argv)
{
    Settings s;
    s.sim = Test::simProgram();
    if (!parseArgs(argc, argv, s)) {
        std::fprintf(stderr, "usage: vexo-soak --minutes M [--baud N] [--fault-rate P] "
                             "[--seed N] [--sim PATH]\n");
        return 2;
    }
    // Installed before the simulator is started, so a stop request during start-up is also
    // remembered in the flag.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    const int timeoutMs = timeoutForBaud(s.baud);
    const int retries = 1; // as the window sets it
    // Two tries at twice the timeout: at 115200 baud 2 * 2 * 250 = 1000 ms, which makes the hang
    // limit 2000 ms. At 1200 baud the limit is 20 s.
    const auto requestBudget = std::chrono::milliseconds((1 + retries) * 2 * timeoutMs);
    const auto hangLimit = 2 * requestBudget;

    Test::SimProcess sim(
        {"--baud", std::to_string(s.baud), "--line-timing", "--seed", std::to_string(s.seed)},
        s.sim);
    const std::string simPid = std::to_string(sim.pid());
    bool ok = true;
    // Failures are printed as they occur and ok never returns to true. The main loop and idle()
    // watch ok, so a failure during the run ends it early, but the report is still printed.
    auto check = [&](bool condition, const std::string &what) {
        if (!condition) {
            std::printf("soak: FAILED: %s\n", what.c_str());
            ok = false;
        }
    };
    // The log has to be on before the first value is put, or the judge would miss writes that the
    // simulator took.
    check(sim.command("writelog on") == "ok", "write log");
    for (const auto &line : faultCommands(s.faultRate, timeoutMs))
        check(sim.command(line) == "ok", line);

    VexoDataClass &cell = DeviceModbusAutoOffTimeIfDisconnected_Sec; // 30..512, always taken
    const int reg = cell.GetAddress();
    // Taken with the simulator already running, so its descriptors are in both counts and cancel
    // out.
    const int fdsBefore = openDescriptors();
    Test::WriteLogJudge judge;
    // The bookkeeping of this driver must not pass for growth of the link.
    judge.reserve(static_cast<std::size_t>(s.minutes * 60 * 20) + 1000);
    std::size_t seen = 0;
    long stuck = 0;
    long rssStart = 0, rssSimStart = 0;
    std::uint64_t passesAtWarmUp = 0;
    {
        // This block sets the link's lifetime. The loop and the watch are declared after the link
        // and so are destroyed before it, and the descriptors are counted again once all three are
        // gone.
        VexoModbusClass link;
        link.SerialPort = sim.path();
        link.Baudrate = s.baud;
        link.UnitIdentifier = 100;
        link.ConnectionTimeout = timeoutMs;
        link.NumberOfRetries = retries;
        link.Connect();
        link.bConnectStatus = true;
        link.bErrorStatus = false;

        rssStart = rssKb(); // until the warm-up is over
        rssSimStart = rssKb(simPid);
        ExchangeLoop loop(link);
        HangWatch hangs(link);
        hangs.setLimit(hangLimit);
        loop.start();

        std::mt19937 random(s.seed);
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(s.minutes * 60));
        // A fifth of the run, at most 30 s: a one-minute run warms up for 12 s, and from two and a
        // half minutes on it is 30 s. Memory growth is measured from there, so start-up
        // allocations do not count.
        const auto warmUp = start + std::min<Clock::duration>(30s, (end - start) / 5);
        auto nextRefresh = start;
        auto nextDrain = start + 10s;
        auto nextReport = start + 60s;
        bool warm = false;
        // The first value put is 31, since the loop below steps before it puts.
        std::uint16_t value = 30;

        // Hands the judge the logged writes to the tested register; writes to other registers are
        // ignored.
        auto drain = [&] {
            for (const auto &[r, v] : Test::parseWriteLog(sim.command("writes")))
                if (r == reg)
                    judge.accepted(static_cast<std::uint16_t>(v));
        };
        // The driver's own pace: the window's refresh and the housekeeping run meanwhile.
        auto idle = [&](Clock::duration d) {
            const auto until = Clock::now() + d;
            // The housekeeping comes before the test for the end, so even a very short wait does
            // whatever is due. It runs on the driver's own thread, as do the puts, so the judge
            // needs no lock.
            for (;;) {
                const auto now = Clock::now();
                if (now >= nextRefresh) {
                    seen += refreshLikeTheWindow(link);
                    // Counted from now and not from the missed time, so a delay is not followed by
                    // a burst of refreshes.
                    nextRefresh = now + 500ms;
                }
                if (now >= nextDrain) {
                    drain();
                    nextDrain = now + 10s;
                    check(sim.running(), "the simulator is running");
                }
                if (!warm && now >= warmUp) {
                    warm = true;
                    rssStart = rssKb();
                    rssSimStart = rssKb(simPid);
                    passesAtWarmUp = loop.completedPasses();
                }
                if (now >= nextReport) {
                    std::printf("soak: %.0f min: passes=%llu tx=%u rx=%u rss=%ld kB\n",
                                std::chrono::duration<double>(now - start).count() / 60,
                                static_cast<unsigned long long>(loop.completedPasses()),
                                link.TXPackets.load(), link.RXPackets.load(), rssKb());
                    std::fflush(stdout);
                    nextReport = now + 60s;
                }
                if (now >= until || !ok || interrupted)
                    return;
                // Sleeps 10 ms at most, so a signal or a failed check is noticed quickly. The
                // remainder is positive, because the return above has dealt with a deadline that
                // has passed.
                std::this_thread::sleep_for(std::min<Clock::duration>(until - now, 10ms));
            }
        };

        while (Clock::now() < end && ok && !interrupted) {
            // Runs through 30..512 and starts over, so two values in a row always differ and a put
            // is a real change. A value comes back after 483 puts.
            value = static_cast<std::uint16_t>(value >= 512 ? 30 : value + 1);
            judge.put({value, false});
            // The place of the put just recorded, kept so that this same put can be settled once
            // the cell is no longer pending.
            const std::size_t index = judge.puts() - 1;
            cell.PutValue(value);
            if (random() % 2 == 0) {
                // A user who waits to see the value taken.
                const auto deadline = Clock::now() + 20s;
                while (cell.IsPending() && Clock::now() < deadline && ok && !interrupted)
                    idle(5ms);
                // An interruption or a failed check can also end the wait with the value still
                // pending; the run is reported as FAILED in those cases anyway.
                if (cell.IsPending())
                    ++stuck;
                else
                    judge.settle(index);
            } else {
                // A hasty user: the next value follows after 0 to 299 ms, whether or not this one
                // has gone out.
                idle(std::chrono::milliseconds(random() % 300));
            }
        }

        // The line heals; whatever is still pending must go out now.
        check(sim.command("fault clear") == "ok", "fault clear");
        // Not cut short by an interruption, unlike the loops above, so the last value still has up
        // to 10 s to go out.
        const auto deadline = Clock::now() + 10s;
        while (cell.IsPending() && Clock::now() < deadline)
            idle(10ms);
        check(!cell.IsPending(), "the last value goes out once the line is good");
        // The loop stops before the last drain, so that its final writes are in the log when it is
        // read.
        loop.stop();
        drain();
        // Read soon after the stop: the watch is still running and would count the silence that
        // now follows as a hang once it passes the limit.
        const long hangEvents = hangs.overLimit();
        const std::uint64_t passes = loop.completedPasses();

        const std::string stats = sim.command("stats");
        const long rssEnd = rssKb();
        const long rssSimEnd = rssKb(simPid);
        // The number is read from the fourth character on, past "ok ": a reply of "ok 57" gives
        // 57.
        const long finalValue =
            std::strtol(sim.command("get " + std::to_string(reg)).c_str() + 3, nullptr, 10);
        const auto verdict = judge.finish();

        std::printf("soak: minutes=%.1f baud=%d timeout=%d ms retries=%d fault-rate=%g seed=%u\n",
                    s.minutes, s.baud, timeoutMs, retries, s.faultRate, s.seed);
        std::printf("soak: passes=%llu requests=%ld tx=%u rx=%u failed=%u\n",
                    static_cast<unsigned long long>(passes), field(stats, "requests"),
                    link.TXPackets.load(), link.RXPackets.load(),
                    link.TXPackets.load() - link.RXPackets.load());
        // Prints what stands between the brackets in the statistics, or nothing if there are none.
        // With brackets at positions 10 and 16 the text starts at 11 and is 16 - 10 - 1 = 5
        // characters long.
        std::printf(
            "soak: faults injected=%ld (%s)\n", field(stats, "faults"),
            stats.find('(') == std::string::npos
                ? ""
                : stats.substr(stats.find('(') + 1, stats.find(')') - stats.find('(') - 1).c_str());
        std::printf("soak: crashes=%d\n", sim.running() ? 0 : 1);
        std::printf("soak: hangs=%ld (no request for longer than %lld ms; longest gap %lld ms)\n",
                    hangEvents, static_cast<long long>(hangLimit.count()),
                    static_cast<long long>(hangs.longest().count()));
        std::printf("soak: writes put=%zu accepted=%zu delivered=%zu lost=%zu out-of-order=%zu "
                    "resent-after-lost-ack=%zu still-pending-after-20s=%ld final=%ld\n",
                    judge.puts(), verdict.accepted, verdict.delivered, verdict.lost,
                    verdict.outOfOrder, verdict.resent, stuck, finalValue);
        for (const auto &p : verdict.problems)
            std::printf("soak:   %s\n", p.c_str());
        // If the run ended before the warm-up did, the starting figures are those from before the
        // loop started, and the warm passes are simply all passes.
        std::printf("soak: memory rss %ld -> %ld kB (growth %ld kB after %llu warm passes); "
                    "simulator %ld -> %ld kB\n",
                    rssStart, rssEnd, rssEnd - rssStart,
                    static_cast<unsigned long long>(passes - passesAtWarmUp), rssSimStart,
                    rssSimEnd);

        // The verdicts come after the report, so the figures are on the output even when one of
        // them fails.
        check(sim.running(), "the simulator is running");
        check(hangEvents == 0, "no hang");
        check(verdict.clean(), "no write lost or sent out of order");
        check(stuck == 0, "no value pending for 20 s");
        check(finalValue == value, "the register holds the last value put");
        // Allocator pages come and go; a leak per pass would show as megabytes.
        check(rssEnd - rssStart < 1024, "no memory growth of the link");
        check(rssSimEnd - rssSimStart < 1024, "no memory growth of the simulator");
        // A run in which nothing happened would pass the checks for loss, hangs of writes and
        // growth, so some passes and some values read are required.
        check(passes > 0 && seen > 0, "passes ran");
    }
    const int fdsAfter = openDescriptors();
    std::printf("soak: descriptors %d -> %d\n", fdsBefore, fdsAfter);
    check(fdsAfter == fdsBefore, "no descriptor leak");
    if (interrupted)
        std::printf("soak: interrupted before its time\n");
    // An interrupted run counts as failed even when its checks held, because it did not last the
    // time asked for.
    std::printf("soak: %s\n", ok && !interrupted ? "PASSED" : "FAILED");
    return ok && !interrupted ? 0 : 1;
}
