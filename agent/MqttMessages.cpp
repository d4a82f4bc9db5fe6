// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/MqttMessages.h"

#include "model/IsoTime.h"
#include "model/StateNames.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <unistd.h>

namespace Project2::Agent {

namespace {

using Json = nlohmann::ordered_json;

// Joins the names with commas and no space, so two set flags read as "A,B". No set flag gives
// "none" rather than an empty text, because a broker takes an empty retained payload as an order
// to forget the topic.
std::string flagNames(std::uint16_t word)
{
    std::string text;
    for (const std::string_view name : StateNames::SetFlagNames(word))
        text += (text.empty() ? "" : ",") + std::string(name);
    return text.empty() ? "none" : text;
}

// 230 rather than 230.0: a whole number is written as one.
Json number(double value)
{
    // The 1e15 bound keeps the cast well inside the range of int64. 230.0 becomes 230 and 230.5
    // stays a double; NaN fails the first test and infinity the second, so both stay doubles,
    // which the JSON library writes as null.
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

// The JSON form of the flags: an empty array stands for no flags, where flagNames() writes "none".
Json flagList(std::uint16_t word)
{
    Json list = Json::array();
    for (const std::string_view name : StateNames::SetFlagNames(word))
        list.push_back(std::string(name));
    return list;
}

// With -1 the object stays on one line. The replace handler puts U+FFFD in place of bytes that are
// not valid UTF-8; the default handler would throw, and one odd string would cost the whole
// message.
std::string dump(const Json &json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Units and classes Home Assistant knows.
struct SensorLook
{
    // Both views point at string literals, so they outlive any SensorLook. An empty one means that
    // discovery() leaves the field out.
    std::string_view unit;
    std::string_view deviceClass;
};

// Matched by the exact topic name in PublishedValues(), so renaming a topic there means renaming
// it here too. An unknown topic still gets its sensor, only without unit and class.
SensorLook sensorLook(std::string_view topic)
{
    if (topic == "mains_voltage_V")
        return {"V", "voltage"};
    if (topic == "power_W")
        return {"W", "power"};
    if (topic == "lamp_current_A")
        return {"A", "current"};
    if (topic == "temperature_C")
        return {"°C", "temperature"};
    if (topic == "time_before_start_s")
        return {"s", "duration"};
    if (topic == "discharge_frequency_kHz" || topic == "cathodes_frequency_kHz")
        return {"kHz", "frequency"};
    if (topic == "lamp_hours" || topic == "ballast_hours")
        return {"h", "duration"};
    if (topic == "power_percent" || topic == "lamp_current_percent")
        return {"%", ""};
    return {"", ""};
}

} // namespace

MqttTopics::MqttTopics(std::string prefix, std::string site, std::string clientId)
    : mPrefix(std::move(prefix))
    , mSite(std::move(site))
    , mClientId(std::move(clientId))
{}

std::string MqttTopics::agent() const
{
    return mPrefix + "/" + mSite + "/agent/" + mClientId;
}

// The common root of a ballast's topics. retained() and poll() publish below it and discovery()
// points its sensors at it, so they must all keep building on this one method.
std::string MqttTopics::ballast(const BallastKey &key) const
{
    return mPrefix + "/" + mSite + "/" + key.line + "/" + std::to_string(key.address);
}

std::vector<MqttMessage> MqttTopics::retained(const BallastReading &reading) const
{
    const std::string base = ballast(reading.key);
    std::vector<MqttMessage> messages{
        {base + "/availability", reading.up ? "online" : "offline", true}};
    // Identity goes out even for a silent ballast if the reading has it: such a reading gives four
    // messages (availability, type, firmware, state), one without identity just two.
    if (reading.identityKnown) {
        messages.push_back({base + "/type", reading.type, true});
        messages.push_back({base + "/firmware", reading.firmware, true});
    }
    // Its last state would stand for a ballast nobody hears; a silent one is offline.
    if (!reading.up) {
        messages.push_back({base + "/state", "offline", true});
        return messages;
    }
    const auto &table = PublishedValues();
    // values runs parallel to the table: values[i] belongs to table[i]. A value the reading lacks
    // sends nothing, so its topic keeps what was sent before.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (reading.values[i])
            messages.push_back({base + "/" + std::string(table[i].topic),
                                NumberText(reading.values[i]->shown), true});
    messages.push_back(
        {base + "/state", std::string(StateNames::SystemStateName(reading.state)), true});
    messages.push_back({base + "/flags", flagNames(reading.flags), true});
    return messages;
}

std::vector<MqttMessage> MqttTopics::poll(const BallastReading &reading) const
{
    return {{ballast(reading.key) + "/json", ReadingJson(mSite, reading), false}};
}

std::vector<MqttMessage> MqttTopics::discovery(const BallastReading &reading,
                                               const std::string &discoveryPrefix) const
{
    std::vector<MqttMessage> messages;
    if (!reading.identityKnown)
        return messages;
    const std::string base = ballast(reading.key);
    // For site "north", line "A", address 5 this is "vexo_north_A_5", and its power sensor is
    // "vexo_north_A_5_power_W". Home Assistant recognises devices and sensors by these ids, so a
    // changed scheme would make it register new ones.
    const std::string id =
        "vexo_" + mSite + "_" + reading.key.line + "_" + std::to_string(reading.key.address);
    const Json device{{"identifiers", Json::array({id})},
                      {"name", "VEXO " + mSite + " " + reading.key.line + " " +
                                   std::to_string(reading.key.address)},
                      {"model", reading.type},
                      {"sw_version", reading.firmware}};
    // Together with the mode "all" below, a sensor counts as available only while both the agent
    // and the ballast say "online". Those payloads are Home Assistant's defaults, so they need not
    // be named.
    const Json availability =
        Json::array({Json{{"topic", agent()}}, Json{{"topic", base + "/availability"}}});
    auto sensor = [&](std::string_view topic, std::string_view unit, std::string_view deviceClass) {
        Json config{{"name", std::string(topic)},
                    {"unique_id", id + "_" + std::string(topic)},
                    {"state_topic", base + "/" + std::string(topic)},
                    {"availability", availability},
                    {"availability_mode", "all"},
                    {"device", device}};
        if (!unit.empty())
            config["unit_of_measurement"] = std::string(unit);
        if (!deviceClass.empty())
            config["device_class"] = std::string(deviceClass);
        // Retained, so that Home Assistant finds the sensor again after its own restart without
        // the agent doing anything.
        messages.push_back(
            {discoveryPrefix + "/sensor/" + id + "_" + std::string(topic) + "/config", dump(config),
             true});
    };
    for (const PublishedValue &value : PublishedValues()) {
        const SensorLook look = sensorLook(value.topic);
        sensor(value.topic, look.unit, look.deviceClass);
    }
    // State and flags are published by retained() outside the table, so they are added by hand.
    sensor("state", "", "");
    sensor("flags", "", "");
    return messages;
}

std::string ReadingJson(const std::string &site, const BallastReading &reading)
{
    Json json{{"site", site},
              {"line", reading.key.line},
              {"address", reading.key.address},
              {"online", reading.up}};
    // The type can be filled in although this reading did not learn the identity; it is then still
    // worth reporting.
    if (reading.identityKnown || !reading.type.empty()) {
        json["type"] = reading.type;
        json["firmware"] = reading.firmware;
    }
    if (!reading.up) {
        json["error"] = reading.failure;
        // A default time point means there is no answer to date, so the field is left out rather
        // than shown as 1970.
        if (reading.readAt != std::chrono::system_clock::time_point{})
            json["last_answer"] = isoUtc(reading.readAt);
        return dump(json);
    }
    json["time"] = isoUtc(reading.readAt);
    const std::string_view state = StateNames::SystemStateName(reading.state);
    // A state code without a name is written with a null name, so the reader still gets the
    // number.
    json["state"] = {{"code", reading.state},
                     {"name", state.empty() ? Json() : Json(std::string(state))}};
    json["flags"] = flagList(reading.flags);
    json["captured_flags"] = flagList(reading.capturedFlags);
    Json values = Json::object();
    const auto &table = PublishedValues();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (reading.values[i])
            values[std::string(table[i].topic)] = number(reading.values[i]->shown);
    json["values"] = std::move(values);
    return dump(json);
}

std::string DefaultClientId()
{
    char host[256] = {};
    // The last byte of the zeroed buffer is never handed over, so a cut-off name still ends in a
    // null.
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
        return "vexo-agent";
    std::string id = std::string("vexo-agent-") + host;
    // The id becomes a level of the agent's topic, where "/" would split it and the wildcards "+"
    // and "#" are forbidden. Host "a/b#1" gives "vexo-agent-a_b_1".
    for (char &c : id)
        if (c == '/' || c == '+' || c == '#')
            c = '_';
    return id;
}

} // namespace Project2::Agent
