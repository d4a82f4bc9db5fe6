#include "record/Recorder.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Project2::Record {
namespace {

using Test::ManualClock;
using Test::sampleAt;
using Test::TempDir;

TEST(RecordRing, KeepsTheLastCapacitySamplesInOrderAcrossTheWrap)
{
    SampleRing ring(5);
    for (int i = 0; i < 12; ++i)
        ring.append(sampleAt(i * 100, SampleStatus::Ok, static_cast<std::uint16_t>(i)));
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.totalAppended(), 12u);
    EXPECT_EQ(ring.firstSequence(), 7u);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(ring.timeMs(i), ManualClock::Epoch + static_cast<std::int64_t>(700 + 100 * i));
        EXPECT_EQ(ring.raw(0, i), 7 + i) << "series 0 of sample " << i;
        EXPECT_EQ(ring.raw(5, i), 7 + i + 5);
    }
    // Binary search over the wrapped storage: exact hits, between samples, both ends.
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch + 900), 2u);
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch + 850), 2u);
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch), 0u);
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch + 5000), 5u);
    EXPECT_EQ(ring.sample(4).values[3], 11 + 3);
}

TEST(RecordRing, AGapOrAClosedPortIsNoValueNeverAZero)
{
    SampleRing ring(8);
    ring.append(sampleAt(0, SampleStatus::Ok, 0));
    ring.append(sampleAt(100, SampleStatus::Gap));
    ring.append(sampleAt(200, SampleStatus::Closed));
    EXPECT_EQ(ring.value(0, 0), 0.0); // a real zero reading stays a zero
    for (std::size_t series = 0; series < SeriesCount; ++series) {
        EXPECT_TRUE(std::isnan(ring.value(series, 1)));
        EXPECT_TRUE(std::isnan(ring.value(series, 2)));
    }
    EXPECT_EQ(ring.status(1), SampleStatus::Gap);
}

TEST(RecordRing, TemperatureIsSignedAndOtherValuesAreNot)
{
    SampleRing ring(2);
    Sample s = sampleAt(0, SampleStatus::Ok);
    s.values[index(S::Temperature_Deg)] = 0xFFFB;
    s.values[index(S::ACVoltage_V)] = 0xFFFB;
    ring.append(s);
    EXPECT_EQ(ring.value(index(S::Temperature_Deg), 0), -5.0);
    EXPECT_EQ(ring.value(index(S::ACVoltage_V), 0), 65531.0);
}

TEST(RecordRing, AFullEightHourRingStaysWithinItsStatedMemory)
{
    SampleRing ring(Recorder::DefaultCapacity);
    // 8 bytes wall, 8 time, 1 status and 2 per series for each sample; nothing doubled.
    const std::size_t perSample = 8 + 8 + 1 + 2 * SeriesCount;
    EXPECT_EQ(ring.memoryBytes(), perSample * Recorder::DefaultCapacity);
    EXPECT_LT(ring.memoryBytes(), 24u * 1024 * 1024);
}

TEST(RecordEvents, TheLogKeepsItsLastEventsAndCountsTheDropped)
{
    ManualClock time;
    Recorder recorder(4, 3, time.clock());
    for (int i = 0; i < 5; ++i) {
        time.ms = i;
        recorder.addEvent(EventKind::Note, static_cast<std::uint16_t>(i));
    }
    recorder.read([](const SampleRing &, const Recorder::EventLog &log, const auto &) {
        ASSERT_EQ(log.events.size(), 3u);
        EXPECT_EQ(log.firstSequence, 2u);
        EXPECT_EQ(log.events.front().code, 2);
        EXPECT_EQ(log.events.back().timeMs, ManualClock::Epoch + 4);
    });
}

TEST(RecordEvents, SessionsBeginAndEndWithTheirFirstSampleAndEvent)
{
    ManualClock time;
    Recorder recorder(16, 16, time.clock());
    EXPECT_FALSE(recorder.inSession());
    recorder.append(sampleAt(0, SampleStatus::Ok));
    recorder.addEvent(EventKind::Note);
    recorder.beginSession({});
    EXPECT_TRUE(recorder.inSession());
    recorder.setSessionIdentity("VEXO-T", "1.0");
    recorder.endSession();
    EXPECT_FALSE(recorder.inSession());
    recorder.read([](const SampleRing &, const Recorder::EventLog &, const auto &sessions) {
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].firstSample, 1u);
        EXPECT_EQ(sessions[0].firstEvent, 1u);
        EXPECT_EQ(sessions[0].info.device, "VEXO-T");
        EXPECT_TRUE(sessions[0].ended);
    });
}

} // namespace
} // namespace Project2::Record
