// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/MetricsText.h"

#include "BuildConfig.h"
#include "model/StateNames.h"

#include <array>
#include <chrono>
#include <functional>
#include <tuple>

namespace Project2::Agent {

namespace {

// Writes the plant's state and the agent's health as Prometheus exposition text. RenderMetrics
// goes through the families one by one: family() writes the header and remembers the name, and the
// sample() calls after it write under that name until the next family() call. A family must
// therefore be opened before its samples, and all of its samples written before another is opened.
// The small label helpers build the text between the braces, with each value escaped by
// EscapeLabel, and take() hands the whole text over at the end.
class Exposition
{
public:
    void family(std::string_view name, std::string_view type, std::string_view help)
    {
        mText += "# HELP ";
        mText += name;
        mText += ' ';
        mText += help;
        mText += "\n# TYPE ";
        mText += name;
        mText += ' ';
        mText += type;
        mText += '\n';
        // Kept as a copy so that sample() does not depend on the caller's string_view staying
        // valid.
        mName = name;
    }
    // Takes the labels already joined, without braces; empty ones leave the braces out. Labels of
    // site="a" and a value of 1 under vexo_line_open give vexo_line_open{site="a"} 1.
    void sample(const std::string &labels, double value)
    {
        mText += mName;
        if (!labels.empty())
            mText += "{" + labels + "}";
        mText += ' ';
        mText += NumberText(value);
        mText += '\n';
    }
    // Moves the text out, so it has to be the last call on the object.
    std::string take() { return std::move(mText); }

private:
    std::string mText;
    std::string mName;
};

// Only the value is escaped; the name goes in as it is and must already be a valid label name.
std::string label(std::string_view name, std::string_view value)
{
    return std::string(name) + "=\"" + EscapeLabel(value) + "\"";
}

// Shared by all the ballast families, so their series can be matched on the same labels. The type
// is empty until the identity has been read, and Prometheus takes an empty label as absent: a
// ballast's series changes once its type is known.
std::string ballastLabels(const std::string &site, const BallastReading &b)
{
    return label("site", site) + "," + label("line", b.key.line) + "," +
           label("address", std::to_string(b.key.address)) + "," + label("type", b.type);
}

std::string lineLabels(const std::string &site, const LineStats &line)
{
    return label("site", site) + "," + label("line", line.line);
}

} // namespace

// Goes through the value once, character by character, so a backslash added here is not escaped
// again. The value a"b\c becomes a\"b\\c, and a line break becomes a backslash and an n, which
// keeps the sample on one line.
std::string EscapeLabel(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '"')
            text += "\\\"";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

// Each family loops over all ballasts or lines anew, rather than each ballast over its families,
// because the format wants the samples of one family together.
std::string RenderMetrics(const std::string &site, const PlantState::View &plant,
                          const AgentHealth &health)
{
    Exposition out;
    out.family("vexo_ballast_up", "gauge",
               "Whether the ballast answered its last poll (1) or not (0).");
    // A ballast that is down still gets a sample, with 0, so an outage shows as a value and not as
    // a missing series.
    for (const BallastReading &b : plant.ballasts)
        out.sample(ballastLabels(site, b), b.up ? 1 : 0);
    out.family("vexo_ballast_info", "gauge", "The ballast's type and firmware, as it names them.");
    // The value is a constant 1 and the information sits in the labels. A ballast of which neither
    // type nor firmware is known is left out.
    for (const BallastReading &b : plant.ballasts)
        if (!b.type.empty() || !b.firmware.empty())
            out.sample(ballastLabels(site, b) + "," + label("firmware", b.firmware), 1);
    // A readAt still at its default means no read has succeeded yet: no sample is written then,
    // rather than one dated 1970.
    out.family("vexo_ballast_last_read_timestamp_seconds", "gauge",
               "When the ballast's values were last read completely.");
    // A silent ballast keeps the time it last answered: down since then.
    for (const BallastReading &b : plant.ballasts)
        if (b.readAt != std::chrono::system_clock::time_point{})
            out.sample(ballastLabels(site, b),
                       std::chrono::duration<double>(b.readAt.time_since_epoch()).count());

    // Row i of the table describes values[i] of each reading. A ballast that is down, or whose
    // register was absent, has no sample in the family, so an old value is not repeated as a
    // current one. The header is written even if no sample follows.
    const auto &table = PublishedValues();
    for (std::size_t i = 0; i < table.size(); ++i) {
        out.family(table[i].metric, "gauge", table[i].help);
        for (const BallastReading &b : plant.ballasts)
            if (b.up && b.values[i])
                out.sample(ballastLabels(site, b), b.values[i]->metric);
    }
    out.family("vexo_error_flag", "gauge",
               "Whether an error flag is set now (1), one series a flag.");
    // Bit n of the flags word goes with name n of ErrorFlags. A word of 5 gives 1 for the first
    // and third flags and 0 for the others, so a flag that clears falls to 0 instead of vanishing.
    for (const BallastReading &b : plant.ballasts)
        if (b.up)
            for (std::size_t bit = 0; bit < StateNames::ErrorFlags.size(); ++bit)
                out.sample(ballastLabels(site, b) + "," +
                               label("flag", StateNames::ErrorFlags[bit]),
                           (b.flags >> bit) & 1u);

    out.family("vexo_line_open", "gauge", "Whether the line's port is open (1) or not (0).");
    for (const LineStats &l : plant.lines)
        out.sample(lineLabels(site, l), l.open ? 1 : 0);
    // Each row pairs a family with the function that reads its count, so a new line counter needs
    // only a row here and the array's size raised. The counts become doubles, exact up to 2 to the
    // power of 53.
    const std::array<
        std::tuple<std::string_view, std::string_view, std::function<double(const LineStats &)>>, 5>
        counters{{
            {"vexo_line_requests_total", "Requests sent on the line.",
             [](const LineStats &l) { return static_cast<double>(l.requests); }},
            {"vexo_line_answers_total", "Good answers taken on the line.",
             [](const LineStats &l) { return static_cast<double>(l.answers); }},
            {"vexo_line_faults_total", "Ballast reads on the line that failed.",
             [](const LineStats &l) { return static_cast<double>(l.faults); }},
            {"vexo_line_polls_total", "Polls of every ballast on the line completed.",
             [](const LineStats &l) { return static_cast<double>(l.polls); }},
            {"vexo_line_poll_overruns_total", "Polls of the line that took longer than the period.",
             [](const LineStats &l) { return static_cast<double>(l.overruns); }},
        }};
    for (const auto &[name, help, value] : counters) {
        out.family(name, "counter", help);
        for (const LineStats &l : plant.lines)
            out.sample(lineLabels(site, l), value(l));
    }
    out.family("vexo_line_poll_duration_seconds", "gauge", "How long the line's last poll took.");
    // Unlike the counters above, this one is replaced at each round and can fall, hence a gauge.
    for (const LineStats &l : plant.lines)
        out.sample(lineLabels(site, l), l.lastPollSeconds);

    out.family("vexo_agent_info", "gauge", "The agent's version.");
    out.sample(label("site", site) + "," + label("version", BuildConfig::Version), 1);
    // Without MQTT these families are left out altogether, so a disabled broker connection cannot
    // be taken for a lost one.
    if (health.mqttEnabled) {
        out.family("vexo_agent_mqtt_connected", "gauge",
                   "Whether the agent is connected to its MQTT broker (1) or not (0).");
        out.sample(label("site", site), health.mqttConnected ? 1 : 0);
        out.family("vexo_agent_mqtt_connects_total", "counter", "Connections made to the broker.");
        out.sample(label("site", site), static_cast<double>(health.mqttConnects));
        out.family("vexo_agent_mqtt_messages_published_total", "counter",
                   "Messages handed to the broker's connection.");
        out.sample(label("site", site), static_cast<double>(health.mqttPublished));
        out.family("vexo_agent_mqtt_messages_dropped_total", "counter",
                   "Messages dropped because the queue was full while the broker was away.");
        out.sample(label("site", site), static_cast<double>(health.mqttDropped));
        out.family("vexo_agent_mqtt_queue_messages", "gauge", "Messages waiting for the broker.");
        out.sample(label("site", site), static_cast<double>(health.mqttQueued));
    }
    // These three carry the names Prometheus client libraries give to process metrics, and no site
    // label: the empty argument makes sample() write the bare name.
    out.family("process_cpu_seconds_total", "counter",
               "User and system CPU time spent in seconds.");
    out.sample({}, health.process.cpuSeconds);
    out.family("process_resident_memory_bytes", "gauge", "Resident memory size in bytes.");
    out.sample({}, health.process.residentBytes);
    out.family("process_start_time_seconds", "gauge",
               "Start time of the process since unix epoch in seconds.");
    out.sample({}, health.process.startTime);
    return out.take();
}

} // namespace Project2::Agent
