// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The compact ring against the plain one it replaced: every sample back as it went in, and the
// charts' reads (cursor, thinning, state band) the same on the same samples.
#include "record/SampleRing.h"
#include "record/Thinning.h"
#include "record/ThinningAlgorithm.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <random>

namespace Project2::Record {
namespace {

using Test::ManualClock;

// The plain ring: every sample as it came, the last `capacity` of them.
struct PlainRing
{
    // The number of samples kept; older ones are dropped from the front, so index 0 is the oldest.
    std::size_t capacity;
    std::deque<Sample> samples;

    // Adds first and drops after, at most one sample a call, so the size never stays above
    // capacity.
    void append(const Sample &s)
    {
        samples.push_back(s);
        if (samples.size() > capacity)
            samples.pop_front();
    }
    std::size_t size() const { return samples.size(); }
    bool empty() const { return samples.empty(); }
    // Finds the first sample at or after t, or size() if there is none. The search needs timeMs in
    // rising order; wallMs may jump back without harm, as it isn't looked at.
    std::size_t lowerBound(std::int64_t t) const
    {
        return static_cast<std::size_t>(
            std::partition_point(samples.begin(), samples.end(),
                                 [&](const Sample &s) { return s.timeMs < t; }) -
            samples.begin());
    }
    // Hands over index, time and physical value for the samples in [first, last). PlainRing is
    // given to the Thinning templates as their ring type, so its method names and parameter order
    // have to fit what they call.
    template <typename Look>
    void forEach(std::size_t series, std::size_t first, std::size_t last, Look &&look) const
    {
        for (std::size_t i = first; i < last; ++i) {
            const Sample &s = samples[i];
            // A sample that isn't Ok gives NaN whatever its registers hold.
            look(i, s.timeMs,
                 s.status == SampleStatus::Ok ? physical(series, s.values[series])
                                              : std::numeric_limits<double>::quiet_NaN());
        }
    }
};

using Make = std::function<Sample(std::size_t i, std::mt19937 &random)>;

// Depends on i alone, so a test can call it again for the expected value: sample 3 is at 369 ms
// with 100 + k in series k.
Sample steadyAt(std::size_t i)
{
    Sample s;
    s.timeMs = ManualClock::Epoch + static_cast<std::int64_t>(i) * 123;
    s.wallMs = s.timeMs + 7;
    for (std::size_t k = 0; k < SeriesCount; ++k)
        s.values[k] = static_cast<std::uint16_t>(100 + k);
    return s;
}

// A ballast at work: mains and current with a little noise, the pass period with jitter.
Sample workingAt(std::size_t i, std::mt19937 &random)
{
    Sample s = steadyAt(i);
    std::uniform_int_distribution<int> jitter(-4, 4);
    // Jitter of at most 4 ms either way on a step of 123 keeps neighbours 115 to 131 ms apart, so
    // times still rise and lowerBound stays valid.
    s.timeMs += jitter(random);
    s.wallMs = s.timeMs;
    s.values[index(S::ACVoltage_V)] = static_cast<std::uint16_t>(229 + random() % 3);
    s.values[index(S::LampCurrent_mA)] = static_cast<std::uint16_t>(1800 + random() % 9);
    // The subtraction wraps in unsigned arithmetic and the cast keeps the low 16 bits: -3 is
    // stored as 65533, and from i = 3000 the value is 65532, which is -4.
    s.values[index(S::Temperature_Deg)] = static_cast<std::uint16_t>(-3 - (i / 3000) % 4);
    return s;
}

// One row of the round-trip test: count samples from make go into rings of the given capacity, and
// a count above the capacity makes them wrap.
struct RoundTripCase
{
    const char *name;
    std::size_t count;
    std::size_t capacity;
    Make make;
};

// GoogleTest builds the test's name from this, so names have to be unique and hold only letters,
// digits and underscores.
std::string caseName(const testing::TestParamInfo<RoundTripCase> &info)
{
    return info.param.name;
}

class RecordStoreRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(RecordStoreRoundTrip, EverySampleComesBackAsItWentIn)
{
    const RoundTripCase &c = GetParam();
    // A fixed seed makes each run see the same samples, so a failure can be repeated.
    std::mt19937 random(7);
    SampleRing ring(c.capacity);
    PlainRing plain{c.capacity, {}};
    for (std::size_t i = 0; i < c.count; ++i) {
        // Made once and given to both rings; a second call to make would draw new random numbers
        // and the two would differ.
        const Sample s = c.make(i, random);
        ring.append(s);
        plain.append(s);
    }
    ASSERT_EQ(ring.size(), plain.size());
    EXPECT_EQ(ring.totalAppended(), c.count);
    // What was dropped is what was appended less what is left: in SmallerThanAChunk, 3 * Chunk + 2
    // - 5 = 3 * Chunk - 3.
    EXPECT_EQ(ring.firstSequence(), c.count - plain.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // All four fields are compared for gaps too, so the ring has to keep the registers of a
        // sample whose value() is NaN.
        const Sample got = ring.sample(i);
        const Sample &want = plain.samples[i];
        ASSERT_EQ(got.timeMs, want.timeMs) << "sample " << i;
        ASSERT_EQ(got.wallMs, want.wallMs) << "sample " << i;
        ASSERT_EQ(got.status, want.status) << "sample " << i;
        ASSERT_EQ(got.values, want.values) << "sample " << i;
    }
    // Random reads, the way a cursor jumps about, go through the decoded-chunk cache.
    for (int n = 0; n < 2000; ++n) {
        const std::size_t i = random() % ring.size();
        const std::size_t series = random() % SeriesCount;
        ASSERT_EQ(ring.raw(series, i), plain.samples[i].values[series]) << i;
        ASSERT_EQ(ring.status(i), plain.samples[i].status) << i;
        ASSERT_EQ(ring.wallMs(i), plain.samples[i].wallMs) << i;
    }
}

// Case sizes are written in chunks, so they stay on or just beside a chunk's edge if ChunkSamples
// changes.
const std::size_t Chunk = ChunkSamples;

// Whole multiples of Chunk end on a chunk's edge, and the odd remainders leave a part behind. A
// capacity of 10 * Chunk is never reached, so those cases don't wrap. WrapInsideAChunk keeps
// samples from 7 * Chunk + 45 - (2 * Chunk + 17) = 5 * Chunk + 28 on, so the oldest one kept lies
// 28 past a multiple of Chunk.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordStoreRoundTrip,
    testing::Values(
        RoundTripCase{"ConstantValues", 3 * Chunk, 10 * Chunk,
                      [](std::size_t i, std::mt19937 &) { return steadyAt(i); }},
        RoundTripCase{"StepsEveryFewPassesIncludingTheWholeRange", 4 * Chunk + 3, 10 * Chunk,
                      [](std::size_t i, std::mt19937 &) {
                          Sample s = steadyAt(i);
                          // Neighbours include the widest jump, 0 to 65535, a step across the sign
                          // bit, 32768 to 32767, and a small one, 230 to 238.
                          const std::uint16_t steps[] = {0, 65535, 1, 32768, 32767, 230, 238};
                          // Series k moves on every k + 1 passes: series 0 at each one, series 2
                          // at every third, so at i = 6 it holds steps[2], which is 1.
                          for (std::size_t k = 0; k < SeriesCount; ++k)
                              s.values[k] = steps[(i / (k + 1)) % 7];
                          return s;
                      }},
        RoundTripCase{"NoiseSmallAndAcrossAllSixteenBits", 3 * Chunk + 1, 10 * Chunk,
                      [](std::size_t i, std::mt19937 &random) {
                          Sample s = workingAt(i, random);
                          // The cast keeps the low 16 bits of a 32-bit draw, so neighbours may
                          // differ by any amount, while series 1 stays within 200 to 239.
                          s.values[0] = static_cast<std::uint16_t>(random());
                          s.values[1] = static_cast<std::uint16_t>(200 + random() % 40);
                          return s;
                      }},
        RoundTripCase{"GapsAndClosedPortsBetweenGoodPasses", 3 * Chunk, 10 * Chunk,
                      [](std::size_t i, std::mt19937 &random) {
                          Sample s = workingAt(i, random);
                          if (i % 97 < 5)
                              s.status = SampleStatus::Gap;
                          // Comes after the gap test and wins over it: i = 0 and i = 389 both fall
                          // in a run of five gaps, yet end as Closed.
                          if (i % 389 == 0)
                              s.status = SampleStatus::Closed;
                          return s;
                      }},
        RoundTripCase{"TimesWithJitterPausesAndAWallClockSet", 3 * Chunk + 100, 10 * Chunk,
                      [](std::size_t i, std::mt19937 &random) {
                          Sample s = workingAt(i, random);
                          // A reconnect hours later, and the wall clock moved by NTP and by hand.
                          if (i > 700)
                              s.timeMs += 5 * 3'600'000;
                          // Added on top of the five hours, with an extra millisecond on odd
                          // passes, so the step between samples keeps alternating.
                          if (i > 900)
                              s.timeMs += 70'000 + (i % 2);
                          // From i = 1201 the wall clock is a day less 3 ms behind timeMs, so it
                          // runs backwards there while timeMs goes on rising.
                          s.wallMs = s.timeMs + (i > 1000 ? 3 : 0) + (i > 1200 ? -86'400'000 : 0);
                          return s;
                      }},
        RoundTripCase{"WrapInsideAChunk", 7 * Chunk + 45, 2 * Chunk + 17,
                      [](std::size_t i, std::mt19937 &random) { return workingAt(i, random); }},
        RoundTripCase{"SmallerThanAChunk", 3 * Chunk + 2, 5,
                      [](std::size_t i, std::mt19937 &random) { return workingAt(i, random); }},
        RoundTripCase{"HeadOnly", Chunk - 1, 10 * Chunk,
                      [](std::size_t i, std::mt19937 &random) { return workingAt(i, random); }}),
    caseName);

// The same samples in both rings, gaps and a wrap among them.
struct BothRings
{
    // 8 * ChunkSamples + 200 samples go in, so the oldest one kept is number 3 * ChunkSamples +
    // 189, inside a chunk and not at its edge.
    static constexpr std::size_t Capacity = 5 * ChunkSamples + 11;
    SampleRing ring{Capacity};
    PlainRing plain{Capacity, {}};
    BothRings()
    {
        std::mt19937 random(3);
        for (std::size_t i = 0; i < 8 * ChunkSamples + 200; ++i) {
            Sample s = workingAt(i, random);
            // The state runs through 4, 5 and 6, 300 passes each, and is back at 4 from i = 900,
            // so the state band has both changes and repeats.
            s.values[index(S::SystemState)] = static_cast<std::uint16_t>((i / 300) % 3 + 4);
            if (i % 500 < 3)
                s.status = SampleStatus::Gap;
            // 3333 % 500 is 333, so the spike lands on a good pass and isn't hidden by a gap.
            if (i == 3333)
                s.values[index(S::LampCurrent_mA)] = 4000; // a spike one pass wide
            ring.append(s);
            plain.append(s);
        }
    }
};

// The four-iterator std::equal also fails on different lengths. NaN is unequal to itself, so two
// gap points need the isnan test; the rest has to match exactly, with no tolerance.
bool samePoints(const std::vector<Point> &a, const std::vector<Point> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Point &p, const Point &q) {
        return p.x == q.x && (p.y == q.y || (std::isnan(p.y) && std::isnan(q.y)));
    });
}

TEST(RecordStoreReads, CursorThinningAndStatesAsThePlainRingGivesThem)
{
    const BothRings both;
    const std::int64_t first = both.plain.samples.front().timeMs;
    const std::int64_t last = both.plain.samples.back().timeMs;
    // Every sample's time, the times between and around them.
    for (std::size_t i = 0; i < both.plain.size(); i += 7) {
        // Samples are at least 115 ms apart, so t - 1 and t both lead to i, and t + 1 to the next
        // one.
        const std::int64_t t = both.plain.samples[i].timeMs;
        for (const std::int64_t at : {t - 1, t, t + 1})
            ASSERT_EQ(both.ring.lowerBound(at), both.plain.lowerBound(at)) << at;
    }
    EXPECT_EQ(both.ring.lowerBound(first - 100'000), 0u);
    EXPECT_EQ(both.ring.lowerBound(last + 1), both.ring.size());

    struct View
    {
        std::int64_t from, to;
        int columns;
    };
    // The whole record at many and at few columns, its last five minutes, a minute near the start,
    // a window that opens before the first sample, and one wholly after the last. The fifth has
    // about 5000 / 123 = 40 samples for 100 columns, so many columns stay empty.
    const View views[] = {{first, last, 1200},
                          {first, last, 7},
                          {last - 300'000, last, 900},
                          {first + 1000, first + 61'000, 300},
                          {first - 50'000, first + 5'000, 100},
                          {last + 10, last + 5000, 100}};
    for (const View &v : views) {
        // Names the window in a failure's message by its offsets from the first sample, since all
        // windows share the same checks.
        SCOPED_TRACE(testing::Message() << v.from - first << ".." << v.to - first);
        for (const S series : {S::LampCurrent_mA, S::Temperature_Deg, S::ACVoltage_V}) {
            const auto got = thin(both.ring, index(series), v.from, v.to, v.columns, 0.001);
            // The same algorithm run over the plain ring is the reference, so a difference comes
            // from how the samples are read and not from the thinning.
            const auto want = Thinning::thin<PlainRing, Point>(both.plain, index(series), v.from,
                                                               v.to, v.columns, 0.001);
            EXPECT_TRUE(samePoints(got, want)) << got.size() << " points, " << want.size();
        }
        const auto spans = stateSpans(both.ring, v.from, v.to);
        const auto wantSpans = Thinning::stateSpans<PlainRing, StateSpan>(both.plain, v.from, v.to);
        // Stops here on different lengths, as the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(spans.size(), wantSpans.size());
        for (std::size_t k = 0; k < spans.size(); ++k) {
            EXPECT_EQ(spans[k].fromMs, wantSpans[k].fromMs);
            EXPECT_EQ(spans[k].toMs, wantSpans[k].toMs);
            EXPECT_EQ(spans[k].code, wantSpans[k].code);
        }
    }
}

TEST(RecordStoreReads, ClearForgetsTheDecodedChunksOfTheSamplesBefore)
{
    SampleRing ring(10 * ChunkSamples);
    std::mt19937 random(1);
    for (std::size_t i = 0; i < 2 * ChunkSamples; ++i)
        ring.append(workingAt(i, random));
    const std::uint16_t before = ring.raw(0, 3); // decoded, now cached
    ring.clear();
    // As many samples as before, so index 3 lies in the same place as the one decoded earlier, and
    // a cache kept over clear() would answer with the old value.
    for (std::size_t i = 0; i < 2 * ChunkSamples; ++i) {
        Sample s = steadyAt(i);
        s.values[0] = 7;
        ring.append(s);
    }
    // If the old value were 7 too, a stale read would look right and the check below would prove
    // nothing.
    ASSERT_NE(before, 7);
    EXPECT_EQ(ring.raw(0, 3), 7);
    EXPECT_EQ(ring.timeMs(3), steadyAt(3).timeMs);
}

TEST(RecordStoreMemory, AValueThatDoesNotMoveCostsNextToNothing)
{
    // Also the capacity of both rings, so nothing is dropped, and the fixed costs are spread over
    // 200 chunks of samples.
    const std::size_t count = 200 * ChunkSamples;
    SampleRing steady(count);
    std::mt19937 random(5);
    SampleRing working(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The clocks are regular here as well: timeMs moves by 123 each pass and wallMs stays 7
        // ahead, so they too should pack to almost nothing.
        steady.append(steadyAt(i));
        working.append(workingAt(i, random));
    }
    // The head and the decoded columns are the same in both: what differs is the chunks.
    const double steadyPerSample = static_cast<double>(steady.memoryBytes()) / count;
    const double workingPerSample = static_cast<double>(working.memoryBytes()) / count;
    EXPECT_LT(steadyPerSample, 1.0);
    // Three noisy registers and a jittering clock: a few bytes, against 83 as they came.
    EXPECT_LT(workingPerSample, 6.0);
}

} // namespace
} // namespace Project2::Record
