// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/LinkTiming.h"
#include "link/ProbePlanner.h"
#include "link/RtuCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace Project2 {
namespace {

using namespace std::chrono_literals;

// With the defaults this is 8N1, so line(9600) is the factory setting that the tests compare
// against.
LineSettings line(int baud, SerialParity parity = SerialParity::None,
                  SerialStopBits stop = SerialStopBits::One)
{
    return {baud, parity, stop};
}

TEST(ProbePlanner, FactorySettingsThenEverySettingAtTheFactoryAddressThenEveryAddress)
{
    ProbePlanner planner;
    const auto first = planner.next();
    ASSERT_TRUE(first);
    EXPECT_TRUE(sameLine(first->line, line(9600)));
    EXPECT_EQ(first->address, 100);

    std::set<std::string> settings{framingText(first->line)};
    std::vector<int> rateOrder{9600};
    for (int i = 1; i < 44; ++i) {
        const auto p = planner.next();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->address, 100);
        settings.insert(framingText(p->line));
        if (rateOrder.back() != p->line.baud)
            rateOrder.push_back(p->line.baud);
    }
    EXPECT_EQ(settings.size(), 44u); // 11 rates x 8N1, 8E1, 8O1, 8N2, none twice
    EXPECT_EQ(rateOrder, std::vector<int>(ProbePlanner::rates()));
    EXPECT_TRUE(settings.count("76800 8N2"));

    // Then every address at the factory settings, the factory address left out.
    std::set<int> addresses;
    for (int i = 0; i < 246; ++i) {
        const auto p = planner.next();
        ASSERT_TRUE(p);
        EXPECT_TRUE(sameLine(p->line, line(9600)));
        addresses.insert(p->address);
    }
    EXPECT_EQ(addresses.size(), 246u);
    EXPECT_FALSE(addresses.count(100));
    EXPECT_EQ(*addresses.begin(), 1);
    EXPECT_EQ(*addresses.rbegin(), 247);
    EXPECT_EQ(planner.remaining(), 43u * 246u);
}

TEST(ProbePlanner, EachProbeWaitsAsLongAsItsRateNeedsAndNeverLongerThanThePanel)
{
    for (const auto &s : ProbePlanner::allSettings(line(9600))) {
        SCOPED_TRACE(framingText(s));
        const auto t = ProbePlanner::timeoutFor(s);
        // The answer (7 characters) after the slave's turnaround.
        const auto floor = Rtu::interFrameGap(s.baud, s.bitsPerCharacter()) +
                           Rtu::characterTime(s.baud, s.bitsPerCharacter()) * 7;
        EXPECT_GE(std::chrono::microseconds(t), floor);
        EXPECT_LE(t.count(), ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(s.baud)));
    }
    EXPECT_LT(ProbePlanner::timeoutFor(line(1200, SerialParity::Even)), 150ms); // panel: 2500
    EXPECT_LT(ProbePlanner::timeoutFor(line(115200)), ProbePlanner::timeoutFor(line(9600)));
}

// A ballast on a bus, as the probes meet it: the same settings answer; the same rate at another
// parity answers in characters the master misreads (garbage); a bus heard at a neighbouring
// rate is garbage too; anything else is silence.
struct ModelBus
{
    LineSettings device;
    int address;
    bool talksAtNeighbours = false;

    // Garbage means that something answered but could not be read, which is the hint the planner
    // can use; Silence tells it nothing about the line.
    enum class Heard { Silence, Garbage, Answer };
    Heard probe(const Probe &p) const
    {
        if (p.line.baud == device.baud) {
            // The address is checked before the parity, because a device that isn't addressed
            // stays quiet and so can't produce garbage either.
            if (p.address != address)
                return Heard::Silence;
            // Stop bits are not compared: a probe at 8N2 counts as answered by an 8N1 device.
            return p.line.parity == device.parity ? Heard::Answer : Heard::Garbage;
        }
        // Only a device at 14400 is modelled as audible elsewhere, at 9600 and 19200. Unlike at
        // the device's own rate, the address plays no part here.
        const bool near = (p.line.baud == 9600 && device.baud == 14400) ||
                          (p.line.baud == 19200 && device.baud == 14400);
        return talksAtNeighbours && near ? Heard::Garbage : Heard::Silence;
    }
};

// The count includes the probe that was answered, and the garbage is kept in the order heard,
// repeats included. An empty found means the planner ran out of probes.
struct Search
{
    int probes = 0;
    std::optional<LineSettings> found;
    std::vector<std::string> garbage;
};

Search search(const ModelBus &bus, bool listen)
{
    ProbePlanner planner;
    Search s;
    while (auto p = planner.next()) {
        ++s.probes;
        const auto heard = bus.probe(*p);
        if (heard == ModelBus::Heard::Answer) {
            s.found = p->line;
            return s;
        }
        if (heard == ModelBus::Heard::Garbage) {
            s.garbage.push_back(framingText(p->line));
            if (listen)
                planner.heardGarbage(p->line);
        }
    }
    return s;
}

TEST(ProbePlanner, ParityMismatchHeardAsGarbageLeadsToTheRightFraming)
{
    const ModelBus bus{line(57600, SerialParity::Odd), 100};
    const Search s = search(bus, true);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(framingText(*s.found), "57600 8O1");
    // 8N1 and 8E1 of that rate garbled the answer; the next probe after each stayed at the rate.
    EXPECT_EQ(s.garbage, (std::vector<std::string>{"57600 8N1", "57600 8E1"}));
}

TEST(ProbePlanner, GarbageAtARateBringsThatRateAndItsNeighboursForward)
{
    const ModelBus bus{line(14400, SerialParity::Odd), 100, true};
    const Search heeded = search(bus, true);
    const Search ignored = search(bus, false);
    ASSERT_TRUE(heeded.found);
    ASSERT_TRUE(ignored.found);
    EXPECT_EQ(framingText(*heeded.found), "14400 8O1");
    EXPECT_LT(heeded.probes, 16);
    EXPECT_GT(ignored.probes, 30);
}

TEST(ProbePlanner, GarbageDuringTheSweepPutsThatSettingsSweepFirst)
{
    ProbePlanner planner;
    // These 44 probes use up the first stage, so the next one starts the address sweep at the
    // factory settings.
    for (int i = 0; i < 44; ++i)
        planner.next();
    planner.next(); // 9600 8N1 address 1
    planner.heardGarbage(line(38400, SerialParity::Even));
    // The current sweep runs on; 38400 8E1 is swept next.
    for (int i = 0; i < 245; ++i)
        EXPECT_TRUE(sameLine(planner.next()->line, line(9600)));
    EXPECT_TRUE(sameLine(planner.next()->line, line(38400, SerialParity::Even)));
}

TEST(ProbePlanner, AFoundDeviceNarrowsTheSearchToTheOtherAddressesAtItsSettings)
{
    ProbePlanner planner;
    Probe p;
    // The framings come in the order 8N1, 8E1, 8O1, so the third probe is 9600 8O1.
    for (int i = 0; i < 3; ++i)
        p = *planner.next();
    ASSERT_TRUE(sameLine(p.line, line(9600, SerialParity::Odd)));
    // This drops the settings not yet tried and leaves one sweep of 246 addresses at the found
    // settings. Address 100 is left out, as it was the one just probed.
    planner.found(p.line);
    EXPECT_EQ(planner.remaining(), 246u);
    int left = 0;
    while (auto q = planner.next()) {
        EXPECT_TRUE(sameLine(q->line, p.line));
        EXPECT_NE(q->address, 100);
        ++left;
    }
    EXPECT_EQ(left, 246);
}

TEST(ProbePlanner, TimeLeftCountsDownToNothingAndTheWholeSearchIsBounded)
{
    ProbePlanner::Options quick;
    // Without the address sweeps only the 44 probes at the factory address remain, so the loop
    // below runs through the whole search.
    quick.everyAddress = false;
    ProbePlanner factoryOnly(quick);
    auto before = factoryOnly.timeLeft();
    EXPECT_LT(before, 10s); // the factory address at every setting
    while (factoryOnly.next()) {
        // Equal values are allowed: the estimate may stand still from one probe to the next but
        // must not grow, and it has to reach exactly zero at the end.
        EXPECT_LE(factoryOnly.timeLeft(), before);
        before = factoryOnly.timeLeft();
    }
    EXPECT_EQ(factoryOnly.timeLeft(), 0ms);
    EXPECT_EQ(factoryOnly.done(), 44u);

    ProbePlanner whole;
    // The first stage and 246 further addresses at each of 44 settings: 44 + 10824 = 10868 probes.
    EXPECT_EQ(whole.remaining(), 44u + 44u * 246u);
    EXPECT_LT(whole.timeLeft(), 20min);
}

struct Plan
{
    std::vector<Probe> likely; // until the first probe away from the likely addresses
    std::vector<Probe> rest;
};

// Every probe the planner would make when nothing answers, split where the sweep begins.
Plan wholePlan(const ProbePlanner::Options &options, const std::set<int> &likely)
{
    ProbePlanner planner(options);
    Plan plan;
    while (auto p = planner.next())
        (plan.rest.empty() && likely.count(p->address) ? plan.likely : plan.rest).push_back(*p);
    EXPECT_EQ(planner.remaining(), 0u);
    return plan;
}

TEST(ProbePlanner, TheEnteredAddressIsTriedAtEveryRateBeforeAnySweep)
{
    ProbePlanner::Options o;
    o.entered = line(19200, SerialParity::None, SerialStopBits::Two);
    o.enteredAddress = 23;
    ProbePlanner planner(o);
    EXPECT_EQ(planner.remaining(), 44u * 2u + 44u * 245u);
    const Plan plan = wholePlan(o, {100, 23});
    ASSERT_EQ(plan.likely.size(), 88u);
    // The factory settings first, then the panel's, each at the factory address and the
    // entered one; then every other rate at both.
    EXPECT_EQ(framingText(plan.likely[0].line) + " " + std::to_string(plan.likely[0].address),
              "9600 8N1 100");
    EXPECT_EQ(plan.likely[1].address, 23);
    EXPECT_EQ(framingText(plan.likely[2].line), "19200 8N2");
    EXPECT_EQ(plan.likely[3].address, 23);
    std::set<int> rates;
    for (const Probe &p : plan.likely)
        rates.insert(p.line.baud);
    EXPECT_EQ(rates.size(), 11u);
    // The sweep leaves out what was asked already.
    for (const Probe &p : plan.rest)
        EXPECT_TRUE(p.address != 100 && p.address != 23) << int(p.address);
    EXPECT_EQ(plan.rest.size(), 44u * 245u);
}

TEST(ProbePlanner, AKnownRateAndAnAddressRangeNarrowTheSearch)
{
    struct Case
    {
        const char *name;
        std::optional<int> rate;
        bool everyAddress;
        int first, last;
        std::size_t likely, rest; // probes
        int lowest, highest;      // addresses tried
    };
    const Case cases[] = {
        {"rate only", 38400, true, 1, 247, 4 * 2, 4 * 245, 1, 247},
        {"range without the factory address", {}, true, 20, 30, 44, 44 * 10, 20, 30},
        {"rate and range", 19200, true, 1, 5, 0, 4 * 5, 1, 5},
        {"likely addresses at one rate", 9600, false, 1, 247, 4 * 2, 0, 23, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbePlanner::Options o;
        o.enteredAddress = 23;
        o.onlyRate = c.rate;
        o.everyAddress = c.everyAddress;
        o.firstAddress = c.first;
        o.lastAddress = c.last;
        const Plan plan = wholePlan(o, {100, 23});
        EXPECT_EQ(plan.likely.size(), c.likely);
        EXPECT_EQ(plan.rest.size(), c.rest);
        int lowest = 999, highest = 0;
        std::set<std::string> tried;
        for (const auto *part : {&plan.likely, &plan.rest})
            for (const Probe &p : *part) {
                if (c.rate) {
                    EXPECT_EQ(p.line.baud, *c.rate);
                }
                lowest = std::min<int>(lowest, p.address);
                highest = std::max<int>(highest, p.address);
                tried.insert(framingText(p.line) + " " + std::to_string(p.address));
            }
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
        EXPECT_EQ(tried.size(), c.likely + c.rest) << "no probe twice";
    }
}

TEST(ProbePlanner, AFoundDeviceStillHasTheOtherLikelyAddressAskedAtItsSettings)
{
    ProbePlanner::Options o;
    o.enteredAddress = 23;
    o.everyAddress = false;
    ProbePlanner planner(o);
    const Probe first = *planner.next();
    EXPECT_EQ(first.address, 100);
    planner.found(first.line);
    const auto second = planner.next();
    ASSERT_TRUE(second);
    EXPECT_TRUE(sameLine(second->line, first.line));
    EXPECT_EQ(second->address, 23);
    EXPECT_FALSE(planner.next());
}

} // namespace
} // namespace Project2
