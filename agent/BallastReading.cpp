// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/BallastReading.h"

#include "model/RegisterMap.h"

#include <charconv>
#include <cmath>

namespace Project2::Agent {

// Turns the raw registers of one ballast's snapshot into the values the agent publishes. A fixed
// table ties each value to its topic word, its metric family, its source register and its scale.
// DecodeReading walks that table and stores each result under the row's own index, so whoever
// reads a BallastReading must pair values[i] with row i, as RenderMetrics does. NumberText then
// gives a double its text form.
const std::array<PublishedValue, PublishedValueCount> &PublishedValues()
{
    using K = PublishedValue::Kind;
    // Built once, at the first call, which C++ makes safe when several threads arrive together.
    // The rows must number exactly PublishedValueCount: a missing one would leave a null cell that
    // DecodeReading dereferences. The last three numbers scale the register: a lamp current of
    // 1234 gives 1.234 in both forms, a power of 85 percent gives 85 and 0.85, a frequency of 45
    // kHz gives 45 and 45000.
    static const std::array<PublishedValue, PublishedValueCount> table{{
        {"mains_voltage_V", "vexo_mains_voltage_volts", "Mains voltage at the ballast.",
         &ACVoltage_V, nullptr, K::Unsigned, 1, 1, 1},
        {"power_W", "vexo_power_watts", "Power the ballast draws.", &LoadACPower_Wt, nullptr,
         K::Unsigned, 1, 1, 1},
        {"power_percent", "vexo_power_ratio", "Power as a share of the nominal power.",
         &LoadACPower_Prc, nullptr, K::Unsigned, 1, 1, 100},
        {"lamp_current_A", "vexo_lamp_current_amperes", "Lamp current.", &LampCurrent_mA, nullptr,
         K::Unsigned, 1000, 1, 1000},
        {"lamp_current_percent", "vexo_lamp_current_ratio",
         "Lamp current as a share of the nominal current.", &LampCurrent_Prc, nullptr, K::Unsigned,
         1, 1, 100},
        {"temperature_C", "vexo_temperature_celsius", "Ballast temperature.", &Temperature_Deg,
         nullptr, K::Signed, 1, 1, 1},
        {"time_before_start_s", "vexo_time_before_start_seconds",
         "Time left before the lamp starts.", &TimeBeforStart_Sec, nullptr, K::Unsigned, 1, 1, 1},
        {"discharge_frequency_kHz", "vexo_discharge_frequency_hertz",
         "Frequency of the lamp discharge.", &DischargeFrequency_kHz, nullptr, K::Unsigned, 1, 1000,
         1},
        {"cathodes_frequency_kHz", "vexo_cathodes_frequency_hertz",
         "Frequency of the cathode heating.", &CathodesFrequency_kHz, nullptr, K::Unsigned, 1, 1000,
         1},
        {"uart_errors", "vexo_uart_errors", "Communication errors the ballast has counted.",
         &UartErrors_Pcs, nullptr, K::Unsigned, 1, 1, 1},
        {"lamp_hours", "vexo_lamp_operating_seconds", "Operating time of the lamp.",
         &LampResource_Hours, &LampResource_Minutes, K::Hours, 1, 1, 1},
        {"ballast_hours", "vexo_ballast_operating_seconds", "Operating time of the ballast.",
         &VexoResource_Hours, &VexoResource_Minutes, K::Hours, 1, 1, 1},
        {"lamp_starts", "vexo_lamp_starts", "Lamp starts the ballast has counted.",
         &StartLampCounter_Pcs, nullptr, K::Unsigned, 1, 1, 1},
        {"state_code", "vexo_state", "Operating state code of the ballast.", &SystemState, nullptr,
         K::Unsigned, 1, 1, 1},
        {"error_flags", "vexo_error_flags", "Error flags now set, as one word (bit 0 first).",
         &ErrorsFlags, nullptr, K::Unsigned, 1, 1, 1},
        {"captured_error_flags", "vexo_captured_error_flags",
         "Error flags captured since they were last cleared, as one word.", &CaptureErrorsFlags,
         nullptr, K::Unsigned, 1, 1, 1},
    }};
    return table;
}

BallastReading DecodeReading(const std::string &line, const BallastSnapshot &snapshot)
{
    BallastReading reading;
    reading.key = {line, snapshot.slave};
    reading.identityKnown = snapshot.identityRead;
    reading.type = snapshot.deviceName;
    reading.firmware = snapshot.softVersion;
    // Says only that the snapshot holds register blocks. LinePoller sets it back to false when the
    // latest request failed.
    reading.up = snapshot.blocksRead;
    reading.readAt = snapshot.readAt;
    // Key, identity and read time are already filled in, so a ballast without values can still be
    // named.
    if (!snapshot.blocksRead)
        return reading;
    // A register absent from the snapshot counts as 0 here, while in the loop below it leaves its
    // value unset.
    reading.state = snapshot.value(SystemState).value_or(0);
    reading.flags = snapshot.value(ErrorsFlags).value_or(0);
    reading.capturedFlags = snapshot.value(CaptureErrorsFlags).value_or(0);
    const auto &table = PublishedValues();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PublishedValue &v = table[i];
        const auto raw = snapshot.value(*v.cell);
        if (!raw)
            continue;
        BallastReading::Value value;
        switch (v.kind) {
        case PublishedValue::Kind::Unsigned:
        case PublishedValue::Kind::Signed: {
            // A signed register is reinterpreted as 16-bit two's complement: 65531 becomes -5.
            // Going through double also keeps the divisions below from dropping their fractions.
            const double n = v.kind == PublishedValue::Kind::Signed
                                 ? static_cast<double>(static_cast<std::int16_t>(*raw))
                                 : static_cast<double>(*raw);
            value.shown = n / v.topicDivisor;
            value.metric = n * v.metricFactor / v.metricDivisor;
            break;
        }
        case PublishedValue::Kind::Hours: {
            // Both registers are joined in minutes before scaling. 100 hours and 20 minutes make
            // 6020 minutes: shown as 100.33 hours, rounded to hundredths, and as 361200 seconds,
            // unrounded. An absent minutes register adds 0, but a row of this kind must name one,
            // as the pointer is dereferenced.
            const double minutes = *raw * 60.0 + snapshot.value(*v.minutes).value_or(0);
            value.shown = std::round(minutes / 60.0 * 100.0) / 100.0;
            value.metric = minutes * 60.0;
            break;
        }
        }
        reading.values[i] = value;
    }
    return reading;
}

std::string NumberText(double value)
{
    char buffer[64];
    // Without a format or precision, to_chars ignores the locale and picks the shorter of plain
    // and exponent notation, so 1000000 comes out as "1e+06". The buffer has ample room for any
    // double written this way.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

} // namespace Project2::Agent
