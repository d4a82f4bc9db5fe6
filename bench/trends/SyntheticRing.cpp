// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/trends/SyntheticRing.h"

#include <cmath>
#include <random>

namespace Project2::Bench {

void fillEightHours(Record::Recorder &recorder)
{
    using Record::S;
    // The fixed seed gives the same noise sequence on each run, so runs draw the same curves.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 1);
    const Record::Stamp start = recorder.now();
    // The samples run forward from eight hours ago: at 100 ms a step, 288,000 of them reach the
    // present.
    const std::int64_t begin = start.timeMs - 8ll * 3600 * 1000;
    recorder.beginSession({});
    for (std::size_t i = 0; i < Record::Recorder::DefaultCapacity; ++i) {
        Record::Sample s;
        s.timeMs = begin + static_cast<std::int64_t>(i) * 100;
        s.wallMs = s.timeMs;
        // 600 samples of 100 ms make a minute.
        const std::size_t minute = i / 600;
        // Minutes 0 to 9 are on and 10 to 19 off; minute 25 gives 25 / 10 = 2, so on again.
        const bool on = (minute / 10) % 2 == 0;
        // The first gap is sample 4999, then one every 500 s. A gap sample still gets its values
        // below.
        s.status = i % 5000 == 4999 ? Record::SampleStatus::Gap : Record::SampleStatus::Ok;
        // Rounds to the nearest whole number; v has to fit 0 to 65535.
        const auto set = [&](S series, double v) {
            s.values[Record::index(series)] = static_cast<std::uint16_t>(std::lround(v));
        };
        set(S::ACVoltage_V, 230 + 3 * noise(random));
        set(S::LoadACPower_Wt, on ? 400 + 5 * noise(random) : 2);
        set(S::LampCurrent_mA, on ? 4000 + 30 * noise(random) : 0);
        set(S::Temperature_Deg, 40 + 10 * std::sin(i / 20000.0) + noise(random));
        set(S::DischargeFrequency_kHz, on ? 45 + noise(random) : 0);
        set(S::CathodesFrequency_kHz, on ? 0 : 80);
        set(S::OnLineSetPower_Prc, on ? 100 : 0);
        set(S::SystemState, on ? 7 : 1);
        recorder.append(s);
        // Every ten minutes, in step with the lamp: cleared at sample 0 as it goes on, set at 6000
        // as it goes off.
        if (i % 6000 == 0) {
            Record::Event e;
            e.timeMs = s.timeMs;
            e.wallMs = s.wallMs;
            e.kind = (i / 6000) % 2 ? Record::EventKind::FlagSet : Record::EventKind::FlagCleared;
            e.code = 10;
            recorder.addEvent(e);
        }
    }
}

} // namespace Project2::Bench
