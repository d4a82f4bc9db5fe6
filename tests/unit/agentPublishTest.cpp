// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What vexo-agent makes of one read: values in the topics' units and in Prometheus' base units,
// the metrics text (a down ballast has no stale values), and the MQTT messages.
#include "agent/MetricsText.h"
#include "agent/MqttMessages.h"
#include "model/RegisterMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace Project2::Agent {
namespace {

using testing::HasSubstr;
using testing::Not;

// Builds the snapshot of a ballast that answered, with every register at 0 except those set below.
// The quotes and the backslash in the device name have to be escaped in the metrics labels and
// come through unchanged in the MQTT payload.
BallastSnapshot snapshotOf(int slave)
{
    BallastSnapshot s;
    s.slave = slave;
    s.deviceName = "VEXO \"X\"\\1";
    s.softVersion = "v2.1";
    s.identityRead = true;
    s.blocksRead = true;
    s.readAt = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    // Finds the place from the cell's own address: input and holding registers lie in separate
    // arrays, each indexed from its first register. A test can so name a register by its cell and
    // need not know the number.
    auto set = [&s](const VexoDataClass &cell, std::uint16_t value) {
        const std::uint16_t n = cell.GetAddress();
        if (RegisterMap::IsInputRegister(n))
            s.input[n - RegisterMap::FirstInputRegister] = value;
        else
            s.holding[n - RegisterMap::FirstHoldingRegister] = value;
    };
    // The zeros come before the calls of set(); afterwards they would wipe out the values.
    for (std::size_t i = 0; i < s.input.size(); ++i)
        s.input[i] = 0;
    for (std::size_t i = 0; i < s.holding.size(); ++i)
        s.holding[i] = 0;
    set(LampCurrent_mA, 1234);
    set(Temperature_Deg, 0xFFFB); // -5
    set(LoadACPower_Prc, 33);
    set(DischargeFrequency_kHz, 45);
    set(LampResource_Hours, 100);
    set(LampResource_Minutes, 30);
    set(SystemState, 7);
    set(ErrorsFlags, 0x0041); // ACU_MIN, LEAKAGE
    return s;
}

// The reading holds its values in the order of PublishedValues(), so a topic's index in that table
// is also the index of its value. A topic that is not in the table is recorded as a failure and
// gives 0, and the test goes on.
double shown(const BallastReading &r, std::string_view topic)
{
    const auto &table = PublishedValues();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].topic == topic)
            return r.values[i].value().shown;
    ADD_FAILURE() << topic;
    return 0;
}

// Decodes a snapshot that holds nothing but the address, then puts in the reason by hand, since
// DecodeReading is given no reason.
BallastReading downReading(int slave)
{
    BallastSnapshot s;
    s.slave = slave;
    BallastReading r = DecodeReading("l1", s);
    r.failure = "no answer";
    return r;
}

// The one read a poll covers every register a published value comes from.
TEST(AgentPublish, EveryPublishedRegisterIsInTheOneReadOfAPoll)
{
    // The range read is half open: start belongs to it, start + count does not. A holding register
    // is refused whatever its index.
    const auto inside = [](const VexoDataClass *cell) {
        const int index = cell->GetAddress() - RegisterMap::FirstInputRegister;
        return RegisterMap::IsInputRegister(cell->GetAddress()) && index >= PublishedInputs.start &&
               index < PublishedInputs.start + PublishedInputs.count;
    };
    for (const PublishedValue &v : PublishedValues()) {
        EXPECT_TRUE(inside(v.cell)) << v.topic;
        // A value may be made of two registers, such as lamp hours and minutes, and then both have
        // to lie in the range.
        if (v.minutes)
            EXPECT_TRUE(inside(v.minutes)) << v.topic;
    }
    // The end is exclusive, so the last index read is the address of UartErrors_Pcs less 30001. A
    // longer read fails here, and so does a shorter one.
    EXPECT_EQ(PublishedInputs.start + PublishedInputs.count, UartErrors_Pcs.GetAddress() - 30000)
        << "no register read that nothing publishes at its end";
}

TEST(AgentPublish, ValuesInTheTopicsUnitsAndInBaseUnits)
{
    const BallastReading r = DecodeReading("l1", snapshotOf(2));
    ASSERT_TRUE(r.up);
    // 1234 mA is 1.234 A; 0xFFFB is 65531, which read as a signed 16-bit number is 65531 - 65536 =
    // -5; 100 hours and 30 minutes are 100.5 hours.
    EXPECT_EQ(shown(r, "lamp_current_A"), 1.234);
    EXPECT_EQ(shown(r, "temperature_C"), -5);
    EXPECT_EQ(shown(r, "lamp_hours"), 100.5);
    EXPECT_EQ(shown(r, "discharge_frequency_kHz"), 45);

    PlantState::View plant;
    plant.ballasts = {r, downReading(3)};
    LineStats line;
    line.line = "l1";
    line.open = true;
    line.requests = 10;
    plant.lines = {line};
    const std::string text = RenderMetrics("s", plant, AgentHealth{});
    // The device name as a label value: each quote and each backslash has a backslash put before
    // it.
    const std::string labels = R"({site="s",line="l1",address="2",type="VEXO \"X\"\\1"})";
    // Base units change the numbers: 33 percent is a ratio of 0.33, 45 kHz is 45000 Hz, and 100.5
    // hours are 100.5 * 3600 = 361800 seconds. The line breaks around each sample make it match a
    // whole line, so an expected 1 cannot be satisfied by 1.234.
    for (const std::string &sample : {
             "vexo_lamp_current_amperes" + labels + " 1.234",
             "vexo_temperature_celsius" + labels + " -5",
             "vexo_power_ratio" + labels + " 0.33",
             "vexo_discharge_frequency_hertz" + labels + " 45000",
             "vexo_lamp_operating_seconds" + labels + " 361800",
             "vexo_state" + labels + " 7",
             "vexo_ballast_up" + labels + " 1",
             std::string(R"(vexo_ballast_up{site="s",line="l1",address="3",type=""} 0)"),
             std::string(R"(vexo_line_requests_total{site="s",line="l1"} 10)"),
         })
        EXPECT_THAT(text, HasSubstr("\n" + sample + "\n"));
    // Cuts the closing brace off the labels to add one more. 0x0041 has bits 0 and 6 set; a flag
    // that is not set is still written, with the value 0.
    EXPECT_THAT(text, HasSubstr(labels.substr(0, labels.size() - 1) + R"(,flag="LEAKAGE"} 1)"));
    EXPECT_THAT(text, HasSubstr(labels.substr(0, labels.size() - 1) + R"(,flag="LAMP_BRC"} 0)"));
    // The down ballast is up 0 and nothing else: no value that looks like a measurement.
    std::istringstream lines(text);
    int mentions = 0;
    // Each line counts once at most, since the comparison adds 0 or 1.
    for (std::string l; std::getline(lines, l);)
        mentions += l.find(R"(address="3")") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_THAT(text, HasSubstr("# TYPE vexo_line_requests_total counter\n"));
}

TEST(AgentPublish, MqttMessagesOfAnUpAndADownBallast)
{
    const MqttTopics topics("vexo", "s", "agent-1");
    EXPECT_EQ(topics.agent(), "vexo/s/agent/agent-1");
    const BallastReading up = DecodeReading("l1", snapshotOf(2));
    // The values are state: retained, sent when they change.
    std::map<std::string, std::string> retained;
    // The map keeps one payload per topic, so its size further down counts distinct topics.
    for (const MqttMessage &m : topics.retained(up)) {
        EXPECT_TRUE(m.retain) << m.topic;
        retained[m.topic] = m.payload;
    }
    EXPECT_EQ(retained["vexo/s/l1/2/availability"], "online");
    EXPECT_EQ(retained["vexo/s/l1/2/type"], "VEXO \"X\"\\1");
    EXPECT_EQ(retained["vexo/s/l1/2/firmware"], "v2.1");
    EXPECT_EQ(retained["vexo/s/l1/2/lamp_current_A"], "1.234");
    EXPECT_EQ(retained["vexo/s/l1/2/temperature_C"], "-5");
    EXPECT_EQ(retained["vexo/s/l1/2/state"], "Lamp on");
    EXPECT_EQ(retained["vexo/s/l1/2/flags"], "ACU_MIN,LEAKAGE");
    // Availability, type and firmware make the 3, state and flags the 2. Looking up a topic that
    // was not sent would add it with an empty text, so it is the payload checks above that catch a
    // missing one.
    EXPECT_EQ(retained.size(), 3 + PublishedValueCount + 2);

    // The JSON object is the poll's own message.
    const auto polled = topics.poll(up);
    ASSERT_EQ(polled.size(), 1u);
    EXPECT_EQ(polled[0].topic, "vexo/s/l1/2/json");
    EXPECT_FALSE(polled[0].retain);
    const auto json = nlohmann::json::parse(polled[0].payload);
    EXPECT_EQ(json["online"], true);
    EXPECT_EQ(json["values"]["lamp_current_A"], 1.234);
    EXPECT_EQ(json["values"]["temperature_C"], -5);
    EXPECT_EQ(json["state"]["name"], "Lamp on");
    EXPECT_EQ(json["flags"], nlohmann::json::array({"ACU_MIN", "LEAKAGE"}));
    // 1700000000 seconds after the epoch, the readAt of the snapshot, written in UTC with
    // milliseconds.
    EXPECT_EQ(json["time"], "2023-11-14T22:13:20.000Z");

    // Home Assistant's discovery: one retained sensor per value, available when both the agent
    // and the ballast are.
    const auto discovery = topics.discovery(up, "homeassistant");
    ASSERT_FALSE(discovery.empty());
    const auto current = std::find_if(discovery.begin(), discovery.end(), [](const MqttMessage &m) {
        // The sensor's id joins prefix, site, line, address and value topic with underscores,
        // which keeps it a single level of the topic.
        return m.topic == "homeassistant/sensor/vexo_s_l1_2_lamp_current_A/config";
    });
    // Has to stop the test: the iterator is dereferenced next.
    ASSERT_NE(current, discovery.end());
    EXPECT_TRUE(current->retain);
    const auto config = nlohmann::json::parse(current->payload);
    EXPECT_EQ(config["state_topic"], "vexo/s/l1/2/lamp_current_A");
    EXPECT_EQ(config["unit_of_measurement"], "A");
    EXPECT_EQ(config["availability_mode"], "all");
    EXPECT_EQ(config["availability"][0]["topic"], "vexo/s/agent/agent-1");

    const BallastReading down = downReading(3);
    const auto downMessages = topics.poll(down);
    ASSERT_EQ(downMessages.size(), 1u) << "only the JSON, which says why";
    EXPECT_EQ(nlohmann::json::parse(downMessages[0].payload)["error"], "no answer");
    const auto downRetained = topics.retained(down);
    // Just availability and state remain, and both say offline. Type, firmware, flags and the
    // measured values are left out.
    ASSERT_EQ(downRetained.size(), 2u) << "no value of a ballast that did not answer";
    EXPECT_EQ(downRetained[0].payload, "offline");
    EXPECT_EQ(downRetained[1].topic, "vexo/s/l1/3/state");
    EXPECT_EQ(downRetained[1].payload, "offline") << "not the state it had when last heard";
}

} // namespace
} // namespace Project2::Agent
