// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/AgentConfig.h"

#include "link/NetworkAddress.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace Project2::Agent {

namespace {

using Json = nlohmann::json;

// A configuration error carries the key or option it is about.
struct ConfigError
{
    // The finished message, "where: what", which ParseConfigText and LoadConfig copy into
    // ConfigResult::error. The type does not derive from std::exception, so a handler for that
    // base does not catch it.
    std::string text;
};

// Ends the reading at the first error, however deep the helper. A setter may have changed part of
// a config by then, so the functions that catch this must hand out no config.
[[noreturn]] void fail(const std::string &where, const std::string &what)
{
    throw ConfigError{where + ": " + what};
}

// The whole text has to be the number. from_chars skips no blanks and takes no leading +, and the
// end check refuses leftovers: "12" and "-1" pass, while " 12", "+12", "12ms" and "" give nullopt.
// A value too big for long is reported in ec and refused too.
std::optional<long> parseInteger(std::string_view text)
{
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const std::string &text)
{
    try {
        std::size_t used = 0;
        // stod stops at the first character it cannot use, so the length has to be compared:
        // "2.5s" reads as 2.5 with 3 of 4 characters used and is refused. It also reads "inf" and
        // "nan", which the isfinite test turns away.
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const std::exception &) {
        // stod throws for text without a number and for a value no double holds. Both become
        // nullopt, so that the caller can answer with its own message.
        return std::nullopt;
    }
}

// ---- the settings themselves, shared by the file and the options -------------------------------

void setPeriod(AgentConfig &config, double seconds, const std::string &where)
{
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(seconds >= 0.1 && seconds <= 86400))
        fail(where, "the poll period must be 0.1..86400 seconds");
    config.periodSeconds = seconds;
}

void setBaud(LineConfig &line, long baud, const std::string &where)
{
    if (!isBaudRate(static_cast<int>(baud)))
        fail(where, "must be one of " + baudRatesText());
    line.settings.baud = static_cast<int>(baud);
}

void setParity(LineConfig &line, const std::string &text, const std::string &where)
{
    // The full name and the letter are both accepted; a text that both lookups know counts as the
    // name.
    const auto named = parityFromName(text);
    const auto lettered = parityFromLetter(text);
    if (!named && !lettered)
        fail(where, "must be " + parityNamesText());
    line.settings.parity = named ? *named : *lettered;
}

void setStopBits(LineConfig &line, long count, const std::string &where)
{
    // The count is compared as a long before the cast to int. With a 64-bit long, 4294967297 would
    // otherwise narrow to 1 and pass.
    const auto stopBits =
        count == 1 || count == 2 ? stopBitsFromCount(static_cast<int>(count)) : std::nullopt;
    if (!stopBits)
        fail(where, "must be 1 or 2");
    line.settings.stopBits = *stopBits;
}

// Replaces the line's list and sets up the rule that it is rising with each address once; the file
// and the options both come through here. Sorting puts equal addresses side by side, which
// adjacent_find needs: 7, 3, 7 becomes 3, 7, 7 and fails naming 7.
void setAddresses(LineConfig &line, std::vector<int> addresses, const std::string &where)
{
    if (addresses.empty())
        fail(where, "names no ballast");
    for (int a : addresses)
        if (a < MinSlaveAddress || a > MaxSlaveAddress)
            fail(where, "address " + std::to_string(a) + " is not 1..247");
    std::sort(addresses.begin(), addresses.end());
    if (const auto twice = std::adjacent_find(addresses.begin(), addresses.end());
        twice != addresses.end())
        fail(where, "address " + std::to_string(*twice) + " is given twice");
    line.addresses = std::move(addresses);
}

void setTimeout(LineConfig &line, long ms, const std::string &where)
{
    // Zero is refused along with the other short times, because a timeoutMs of 0 means "chosen
    // from the rate". That is had by leaving the setting out.
    if (ms < 10 || ms > 60000)
        fail(where, "must be 10..60000 ms");
    line.timeoutMs = static_cast<int>(ms);
}

// mqtt://HOST[:PORT] or mqtts://HOST[:PORT]; HOST may be [IPv6].
void setBroker(MqttConfig &mqtt, const std::string &url, const std::string &where)
{
    std::string rest;
    if (url.starts_with("mqtt://")) {
        mqtt.tls = false;
        mqtt.port = 1883;
        rest = url.substr(7);
    } else if (url.starts_with("mqtts://")) {
        mqtt.tls = true;
        mqtt.port = 8883;
        rest = url.substr(8);
    } else {
        fail(where, "\"" + url + "\" is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]");
    }
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    std::string host = rest;
    std::string port;
    // Brackets are dealt with before any search for a colon, since an IPv6 address holds colons
    // itself. In "[::1]:1884" the closing bracket is at 4, the host is "::1" and the port "1884";
    // "[::1]" alone keeps the scheme's port.
    if (rest.starts_with("[")) {
        const auto close = rest.find(']');
        if (close == std::string::npos)
            fail(where, "\"" + url + "\": the IPv6 address has no closing ]");
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':')
                fail(where, "\"" + url + "\": expected :PORT after the address");
            port = rest.substr(close + 2);
        }
    } else if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    if (host.empty() || host.find_first_of("/@ ") != std::string::npos)
        fail(where, "\"" + url + "\" names no broker host");
    if (!port.empty() || rest.ends_with(":")) {
        const auto n = parseInteger(port);
        if (!n || *n < 1 || *n > 65535)
            fail(where, "\"" + url + "\": the port must be 1..65535");
        mqtt.port = static_cast<int>(*n);
    }
    mqtt.host = host;
    // Naming a broker is what switches MQTT on; there is no key or option for it alone.
    mqtt.enabled = true;
}

// HOST:PORT or [IPv6]:PORT.
void setMetricsListen(MetricsConfig &metrics, const std::string &text, const std::string &where)
{
    // The last colon splits, so that those inside a bracketed address stay with the host:
    // "[::1]:9587" gives "[::1]" and "9587", and the brackets come off below. The port must be
    // written out here, unlike the broker's.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos)
        fail(where, "\"" + text + "\" is not HOST:PORT");
    std::string host = text.substr(0, colon);
    if (host.starts_with("[") && host.ends_with("]"))
        host = host.substr(1, host.size() - 2);
    const auto port = parseInteger(std::string_view(text).substr(colon + 1));
    if (host.empty())
        fail(where, "\"" + text + "\" names no address to listen at (0.0.0.0 for every one)");
    if (!port || *port < 1 || *port > 65535)
        fail(where, "\"" + text + "\": the port must be 1..65535");
    metrics.host = host;
    metrics.port = static_cast<int>(*port);
    metrics.enabled = true;
}

// A topic level and a label value: no MQTT wildcards or separators, nothing invisible.
void checkWord(const std::string &word, const std::string &where)
{
    if (word.empty())
        fail(where, "must not be empty");
    // unsigned char matters where char is signed: UTF-8 bytes from 0x80 up would be negative
    // there, count as less than 0x20, and get an accented name refused.
    for (const unsigned char c : word)
        if (c == '/' || c == '+' || c == '#' || c < 0x20 || c == 0x7f)
            fail(where, "\"" + word + "\" may not hold /, +, # or control characters");
}

void checkPrefix(const std::string &prefix, const std::string &where)
{
    // The empty test has to come first, as front and back need a character. A / inside is allowed,
    // unlike in checkWord, so "plant/uv" is a prefix of two levels.
    if (prefix.empty() || prefix.front() == '/' || prefix.back() == '/')
        fail(where, "must be a topic without a leading or trailing /");
    for (const unsigned char c : prefix)
        if (c == '+' || c == '#' || c < 0x20 || c == 0x7f)
            fail(where, "\"" + prefix + "\" may not hold +, # or control characters");
}

// ---- the JSON file ------------------------------------------------------------------------------

// Reads the keys of one object, each once, and refuses those nobody read.
class ObjectReader
{
public:
    // Holds a reference to the object, not a copy, so the parsed JSON must outlive the reader. An
    // empty path marks the root, whose keys are named bare in messages.
    ObjectReader(const Json &object, std::string path)
        : mObject(object)
        , mPath(std::move(path))
    {
        if (!mObject.is_object())
            fail(mPath.empty() ? "configuration" : mPath, "must be an object");
    }

    // Gives the name a message uses for a key: with the path "lines[0]", "baud" becomes
    // "lines[0].baud".
    std::string where(const std::string &key) const
    {
        return mPath.empty() ? key : mPath + "." + key;
    }

    const Json *find(const std::string &key)
    {
        // Noted even when the key is absent: asking for a key is what makes it known to
        // refuseUnknown. A setting looked up in mObject directly would be reported as unknown.
        mKnown.insert(key);
        const auto it = mObject.find(key);
        return it == mObject.end() ? nullptr : &*it;
    }

    // As in the other typed readers, nullopt means only that the key is absent. A key that is
    // there with null or another type fails, so a caller's default never hides a wrong value.
    std::optional<std::string> string(const std::string &key)
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_string())
            fail(where(key), "must be a text");
        return value->get<std::string>();
    }
    std::optional<long> integer(const std::string &key)
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        // The JSON library keeps 5.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (!value->is_number_integer())
            fail(where(key), "must be a whole number");
        return value->get<long>();
    }
    std::optional<double> number(const std::string &key)
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        // is_number takes whole numbers too, so "period_s": 5 reads as 5.0.
        if (!value->is_number())
            fail(where(key), "must be a number");
        return value->get<double>();
    }
    std::optional<bool> boolean(const std::string &key)
    {
        const Json *value = find(key);
        if (!value)
            return std::nullopt;
        if (!value->is_boolean())
            fail(where(key), "must be true or false");
        return value->get<bool>();
    }

    // Call it after the last key has been asked for; any key not yet looked up by then counts as
    // unknown.
    void refuseUnknown() const
    {
        for (const auto &[key, value] : mObject.items())
            if (!mKnown.contains(key))
                fail(where(key), "unknown key");
    }

private:
    const Json &mObject;
    std::string mPath;
    std::set<std::string> mKnown;
};

// Reads the port first, because the default name is made from it. Baud, parity, stop bits, timeout
// and retries keep LineConfig's defaults when left out.
LineConfig readLine(const Json &object, const std::string &path)
{
    ObjectReader r(object, path);
    LineConfig line;
    const auto port = r.string("port");
    if (!port || port->empty())
        fail(r.where("port"), "every line needs its serial port or gateway address");
    line.port = *port;
    if (looksLikeNetworkAddress(line.port)) {
        // Parsed only to refuse a bad address early, with the parser's own reason; the line keeps
        // the text as given.
        const ParsedNetworkAddress parsed = parseNetworkAddress(line.port);
        if (!parsed.address)
            fail(r.where("port"), parsed.error);
    }
    line.name = r.string("name").value_or(LineNameFor(line.port));
    checkWord(line.name, r.where("name"));
    if (const auto baud = r.integer("baud"))
        setBaud(line, *baud, r.where("baud"));
    if (const auto parity = r.string("parity"))
        setParity(line, *parity, r.where("parity"));
    if (const auto stop = r.integer("stop_bits"))
        setStopBits(line, *stop, r.where("stop_bits"));
    if (const auto timeout = r.integer("timeout_ms"))
        setTimeout(line, *timeout, r.where("timeout_ms"));
    if (const auto retries = r.integer("retries")) {
        if (*retries < 0 || *retries > 5)
            fail(r.where("retries"), "must be 0..5");
        line.retries = static_cast<int>(*retries);
    }
    line.find = r.boolean("find").value_or(false);
    // Both forms end in setAddresses: the text "1-3,7" and the list [1, 2, 3, 7] give the same
    // line. An empty list is refused there, so once this key is present, line.addresses is not
    // empty for the checks below.
    if (const Json *addresses = r.find("addresses")) {
        std::vector<int> list;
        if (addresses->is_string()) {
            std::string error;
            list = ParseAddressList(addresses->get<std::string>(), error);
            if (!error.empty())
                fail(r.where("addresses"), error);
        } else if (addresses->is_array()) {
            for (const Json &a : *addresses) {
                if (!a.is_number_integer())
                    fail(r.where("addresses"), "must hold whole numbers 1..247");
                // Clamped before the narrowing to int, so that a huge number cannot wrap into the
                // valid range: 4294967299 would become 3, but is held at 1000 and then refused by
                // setAddresses. Values below -1 end as -1, refused as well.
                list.push_back(static_cast<int>(std::clamp<long>(a.get<long>(), -1, 1000)));
            }
        } else {
            fail(r.where("addresses"), "must be a list such as [3, 7, 12] or a text \"1-12\"");
        }
        setAddresses(line, std::move(list), r.where("addresses"));
    }
    // With the next check this leaves exactly one source of addresses. "find": false without
    // addresses passes here and fails there.
    if (line.find && !line.addresses.empty())
        fail(path, "give either addresses or find, not both");
    if (!line.find && line.addresses.empty())
        fail(path, "give the ballasts' addresses, or \"find\": true to look for them at start");
    r.refuseUnknown();
    return line;
}

// Leaving out the whole object leaves MQTT off, but an object without a broker is an error, so
// that its other settings do not go unused unnoticed.
void readMqtt(const Json &object, MqttConfig &mqtt)
{
    ObjectReader r(object, "mqtt");
    if (const auto url = r.string("broker"))
        setBroker(mqtt, *url, r.where("broker"));
    else
        fail(r.where("broker"), "the broker's mqtt://HOST:PORT is missing");
    if (const auto prefix = r.string("prefix")) {
        checkPrefix(*prefix, r.where("prefix"));
        mqtt.prefix = *prefix;
    }
    if (const auto id = r.string("client_id")) {
        checkWord(*id, r.where("client_id"));
        mqtt.clientId = *id;
    }
    if (const auto qos = r.integer("qos")) {
        if (*qos < 0 || *qos > 2)
            fail(r.where("qos"), "must be 0, 1 or 2");
        mqtt.qos = static_cast<int>(*qos);
    }
    if (const auto keepalive = r.integer("keepalive_s")) {
        if (*keepalive < 5 || *keepalive > 3600)
            fail(r.where("keepalive_s"), "must be 5..3600 seconds");
        mqtt.keepaliveSeconds = static_cast<int>(*keepalive);
    }
    mqtt.username = r.string("username").value_or("");
    mqtt.password = r.string("password").value_or("");
    mqtt.caFile = r.string("ca_file").value_or("");
    mqtt.certFile = r.string("cert_file").value_or("");
    mqtt.keyFile = r.string("key_file").value_or("");
    mqtt.tlsInsecure = r.boolean("tls_insecure").value_or(false);
    // The two sides differ when just one of the files is named; both or neither passes.
    if (mqtt.certFile.empty() != mqtt.keyFile.empty())
        fail("mqtt", "cert_file and key_file go together");
    if (const auto limit = r.integer("queue_limit")) {
        if (*limit < 1 || *limit > 1000000)
            fail(r.where("queue_limit"), "must be 1..1000000 messages");
        mqtt.queueLimit = static_cast<std::size_t>(*limit);
    }
    mqtt.homeAssistant = r.boolean("homeassistant").value_or(false);
    if (const auto prefix = r.string("discovery_prefix")) {
        checkPrefix(*prefix, r.where("discovery_prefix"));
        mqtt.discoveryPrefix = *prefix;
    }
    r.refuseUnknown();
}

// Works on the whole configuration, once for the file and again after the options. Derived names
// can meet even when the ports differ: /dev/a/tty0 and /dev/b/tty0 both become "tty0", and one of
// them then needs a name of its own.
void checkLinesApart(const AgentConfig &config)
{
    std::set<std::string> names, ports;
    for (std::size_t i = 0; i < config.lines.size(); ++i) {
        const LineConfig &line = config.lines[i];
        const std::string where = "lines[" + std::to_string(i) + "]";
        if (!names.insert(line.name).second)
            fail(where + ".name", "\"" + line.name + "\" names two lines");
        if (!ports.insert(line.port).second)
            fail(where + ".port", "\"" + line.port + "\" is given twice: one master per line");
    }
}

void checkStateDirectory(const std::string &path, const std::string &where)
{
    if (path.empty() || path.front() != '/')
        fail(where, "must be an absolute path (the agent's state directory)");
}

AgentConfig readConfig(const Json &root)
{
    ObjectReader r(root, "");
    // Read before the other settings, so that a file of another version is refused for its version
    // and not for some key this reader does not know.
    const auto version = r.integer("version");
    if (!version)
        fail("version", "missing (this agent reads version " + std::to_string(ConfigVersion) + ")");
    if (*version != ConfigVersion)
        fail("version", std::to_string(*version) + " is not understood (this agent reads " +
                            std::to_string(ConfigVersion) + ")");
    AgentConfig config;
    if (const auto site = r.string("site")) {
        checkWord(*site, "site");
        config.site = *site;
    }
    if (const auto period = r.number("period_s"))
        setPeriod(config, *period, "period_s");
    if (const auto state = r.string("state_dir")) {
        checkStateDirectory(*state, "state_dir");
        config.stateDirectory = *state;
    }
    // A missing or empty list passes, as --line may still supply the lines. LoadConfig refuses the
    // configuration if none came from either side.
    if (const Json *lines = r.find("lines")) {
        if (!lines->is_array())
            fail("lines", "must be a list of lines");
        for (std::size_t i = 0; i < lines->size(); ++i)
            config.lines.push_back(readLine((*lines)[i], "lines[" + std::to_string(i) + "]"));
    }
    if (const Json *mqtt = r.find("mqtt"))
        readMqtt(*mqtt, config.mqtt);
    if (const Json *metrics = r.find("metrics")) {
        ObjectReader m(*metrics, "metrics");
        if (const auto listen = m.string("listen"))
            setMetricsListen(config.metrics, *listen, m.where("listen"));
        else
            fail(m.where("listen"), "the HOST:PORT to listen at is missing");
        m.refuseUnknown();
    }
    r.refuseUnknown();
    return config;
}

// ---- the command line ---------------------------------------------------------------------------

// Options that take a value, and those that do not.
const std::set<std::string_view> ValueOptions{"--config", "--line",      "--name",      "--baud",
                                              "--parity", "--stop-bits", "--addresses", "--timeout",
                                              "--period", "--mqtt",      "--metrics",   "--site",
                                              "--prefix", "--mqtt-user", "--state-dir"};
// Of these, --find alone changes a line; the other three choose the request and applyWords passes
// over them.
const std::set<std::string_view> FlagOptions{"--find", "--check-config", "--help", "--version"};

// Applies the options over what the file said. The options after a --line describe that line.
void applyWords(AgentConfig &config, const std::vector<std::string> &words)
{
    // Collected apart from config.lines, so that line options cannot touch the file's lines.
    std::vector<LineConfig> lines;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &option = words[i];
        if (option == "--find") {
            if (lines.empty())
                fail(option, "comes after the --line it is for");
            lines.back().find = true;
            continue;
        }
        if (!ValueOptions.contains(option))
            continue; // --check-config and the like: the request, not a setting
        // Relies on ParseCommandLine, which puts a value after each of the ValueOptions, even one
        // written as --name=value. The index is not checked again here.
        const std::string &value = words[++i];
        if (option == "--line") {
            LineConfig line;
            line.port = value;
            if (looksLikeNetworkAddress(value)) {
                const ParsedNetworkAddress parsed = parseNetworkAddress(value);
                if (!parsed.address)
                    fail(option, parsed.error);
            }
            line.name = LineNameFor(value);
            lines.push_back(line);
            continue;
        }
        if (option == "--period") {
            const auto seconds = parseNumber(value);
            // Text that is no number becomes -1, which is outside the range, so the setter words
            // the error: "--period abc" ends as "--period: the poll period must be 0.1..86400
            // seconds". The stop bits and the timeout below work alike.
            setPeriod(config, seconds.value_or(-1), option);
        } else if (option == "--mqtt") {
            setBroker(config.mqtt, value, option);
        } else if (option == "--metrics") {
            setMetricsListen(config.metrics, value, option);
        } else if (option == "--site") {
            checkWord(value, option);
            config.site = value;
        } else if (option == "--prefix") {
            checkPrefix(value, option);
            config.mqtt.prefix = value;
        } else if (option == "--mqtt-user") {
            config.mqtt.username = value;
        } else if (option == "--state-dir") {
            checkStateDirectory(value, option);
            config.stateDirectory = value;
        } else if (option == "--config") {
            // read before the options
        } else {
            // Only a line begun on the command line counts: --baud without a --line before it is
            // refused even when the file has lines.
            if (lines.empty())
                fail(option, "comes after the --line it is for");
            LineConfig &line = lines.back();
            // Read for every line option, but --name, --parity and --addresses use the text itself
            // and ignore n.
            const auto n = parseInteger(value);
            if (option == "--name") {
                checkWord(value, option);
                line.name = value;
            } else if (option == "--baud") {
                setBaud(line, n.value_or(-1), option);
            } else if (option == "--parity") {
                setParity(line, value, option);
            } else if (option == "--stop-bits") {
                setStopBits(line, n.value_or(-1), option);
            } else if (option == "--timeout") {
                setTimeout(line, n.value_or(-1), option);
            } else if (option == "--addresses") {
                std::string error;
                std::vector<int> list = ParseAddressList(value, error);
                if (!error.empty())
                    fail(option, error);
                setAddresses(line, std::move(list), option);
            }
        }
    }
    // Checked after the loop, because --addresses and --find may stand anywhere among the options
    // after their --line.
    for (const LineConfig &line : lines) {
        const std::string where = "--line " + line.port;
        if (line.find && !line.addresses.empty())
            fail(where, "give either --addresses or --find, not both");
        if (!line.find && line.addresses.empty())
            fail(where, "give the ballasts' --addresses, or --find to look for them at start");
    }
    // Lines from the command line replace the file's whole list and are not merged with it;
    // without a --line the file's lines stay.
    if (!lines.empty())
        config.lines = std::move(lines);
}

} // namespace

// Takes host and port from a network address, else what follows the last slash: "/dev/ttyUSB0"
// gives "ttyUSB0". An address that does not parse keeps its whole text, and the loop below makes
// it fit.
std::string LineNameFor(const std::string &port)
{
    std::string name = port;
    if (looksLikeNetworkAddress(port)) {
        if (const auto parsed = parseNetworkAddress(port); parsed.address)
            name = parsed.address->host + "_" + std::to_string(parsed.address->port);
    } else if (const auto slash = port.rfind('/'); slash != std::string::npos) {
        name = port.substr(slash + 1);
    }
    // Everything but letters, digits, -, _ and . becomes _, which also removes the characters
    // checkWord refuses. The cast is needed because isalnum is undefined for negative values.
    for (char &c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    // A port ending in a slash leaves nothing after it, and an empty name would fail checkWord.
    return name.empty() ? "line" : name;
}

// Walks the items between commas and gives up at the first bad one, returning no addresses at all.
// Order and repeats are kept as written: "7,1-3" gives 7, 1, 2, 3; setAddresses sorts them and
// refuses doubles.
std::vector<int> ParseAddressList(std::string_view text, std::string &error)
{
    std::vector<int> addresses;
    error.clear();
    std::size_t start = 0;
    // The <= lets an empty item at the end be seen: for "3," start becomes 2, equal to the size,
    // and the empty item is refused. Empty text fails the same way. After a last item such as "3",
    // start is one past the size and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        // Without a dash, substr(0, npos) is the whole item and last equals first. "-5" has an
        // empty first part and "1-3-5" leaves "3-5" as the last, so neither parses.
        const auto first = parseInteger(item.substr(0, dash));
        const auto last =
            dash == std::string_view::npos ? first : parseInteger(item.substr(dash + 1));
        // Checking the low end of first, the high end of last and their order bounds both numbers,
        // so the loop below adds at most 247 addresses per item.
        if (!first || !last || *first < MinSlaveAddress || *last > MaxSlaveAddress ||
            *first > *last) {
            error =
                "\"" + std::string(item) + "\" is not an address 1..247 or a range such as 1-12";
            return {};
        }
        for (long a = *first; a <= *last; ++a)
            addresses.push_back(static_cast<int>(a));
        start = comma + 1;
    }
    return addresses;
}

// Exactly one of config and error is filled: config is set only after every check has passed. It
// may still hold no lines.
ConfigResult ParseConfigText(std::string_view text)
{
    ConfigResult result;
    try {
        const Json root = Json::parse(text);
        AgentConfig config = readConfig(root);
        checkLinesApart(config);
        result.config = std::move(config);
    } catch (const Json::exception &error) {
        // Not only parse_error: a number no double holds is out_of_range, and it must not end
        // the agent on std::terminate.
        std::string what = error.what();
        // Cuts the library's "[json.exception...] " tag off the front and keeps the readable part.
        if (const auto bracket = what.find("] "); bracket != std::string::npos)
            what = what.substr(bracket + 2);
        result.error = "not JSON: " + what;
    } catch (const ConfigError &error) {
        result.error = error.text;
    }
    return result;
}

// Brings the arguments into one form for applyWords: "--baud=9600" and "--baud 9600" both become
// two words, in the order given, since a line option belongs to the --line before it. Values are
// not judged here, only whether an option is known and has one.
CommandLine ParseCommandLine(const std::vector<std::string> &args)
{
    CommandLine commandLine;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        std::optional<std::string> inlineValue;
        // The first = splits, so a value may hold more of them: "--site=a=b" gives "--site" and
        // "a=b". "--site=" gives an empty value, which is not the same as none.
        if (const auto equals = word.find('=');
            word.starts_with("--") && equals != std::string::npos) {
            inlineValue = word.substr(equals + 1);
            word = word.substr(0, equals);
        }
        // A flag written with a value, such as --find=yes, skips this block, is not among the
        // ValueOptions either, and so is reported as unknown.
        if (FlagOptions.contains(word) && !inlineValue) {
            // The order of the flags does not matter: help wins over version, and version over
            // check-config. An error found later in the loop still replaces any of them.
            if (word == "--help")
                commandLine.request = CommandLine::Request::Help;
            else if (word == "--version" && commandLine.request != CommandLine::Request::Help)
                commandLine.request = CommandLine::Request::Version;
            else if (word == "--check-config" && commandLine.request == CommandLine::Request::Run)
                commandLine.request = CommandLine::Request::CheckConfig;
            commandLine.words.push_back(word);
            continue;
        }
        if (!ValueOptions.contains(word)) {
            commandLine.request = CommandLine::Request::Error;
            commandLine.error = "unknown option " + args[i] + " (see --help)";
            return commandLine;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                commandLine.request = CommandLine::Request::Error;
                commandLine.error = word + " needs a value";
                return commandLine;
            }
            // The next argument is taken as the value whatever it looks like, even when it begins
            // with dashes.
            inlineValue = args[++i];
        }
        // With several --config options the last one counts. The pair goes into words as well,
        // where applyWords skips it.
        if (word == "--config")
            commandLine.configPath = *inlineValue;
        commandLine.words.push_back(word);
        commandLine.words.push_back(*inlineValue);
    }
    return commandLine;
}

ConfigResult LoadConfig(const CommandLine &commandLine,
                        const std::optional<std::string> &environmentPassword)
{
    // With a --line the default file is not read, so the command line can stand alone. A file
    // named by --config is read all the same, and its site, MQTT and metrics settings then apply
    // to the lines given.
    const bool linesGiven = std::find(commandLine.words.begin(), commandLine.words.end(),
                                      "--line") != commandLine.words.end();
    std::string path = commandLine.configPath;
    if (path.empty() && !linesGiven)
        path = DefaultConfigPath;
    ConfigResult result;
    if (path.empty()) {
        // No file to read: the options are applied over the built-in defaults.
        result.config = AgentConfig{};
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            result.error = path + ": cannot be read (" + std::strerror(errno) + ")" +
                           (linesGiven ? "" : "; or give the lines with --line");
            return result;
        }
        std::ostringstream text;
        text << file.rdbuf();
        result = ParseConfigText(text.str());
        if (!result.config) {
            result.error = path + ": " + result.error;
            return result;
        }
    }
    try {
        applyWords(*result.config, commandLine.words);
        // Needed again after the file's own check, as --line may have replaced the lines and
        // --name may have made two alike.
        checkLinesApart(*result.config);
    } catch (const ConfigError &error) {
        // The options may have been applied in part when one failed; dropping the config keeps
        // that mixture from the caller.
        result.config.reset();
        result.error = error.text;
        return result;
    }
    // Tested only now, when both the file and the options have had their chance to name a line.
    if (result.config->lines.empty()) {
        result.config.reset();
        result.error = (path.empty() ? std::string("no line") : path + ": no line") +
                       " to watch (give one with --line PORT --addresses 1,2,3)";
        return result;
    }
    // The file's password wins; the environment only fills an empty one. No option sets it, so
    // these are its two sources.
    if (result.config->mqtt.password.empty() && environmentPassword)
        result.config->mqtt.password = *environmentPassword;
    return result;
}

// Shows the settings after the file and the options were put together, so it tells what will be
// used, not where each came from.
std::string DescribeConfig(const AgentConfig &config)
{
    std::ostringstream out;
    out << "site " << config.site << ", poll every " << config.periodSeconds << " s\n";
    for (const LineConfig &line : config.lines) {
        out << "line " << line.name << ": " << line.port;
        // Baud, parity and stop bits are shown for serial ports only, not for a line reached at a
        // network address.
        if (!looksLikeNetworkAddress(line.port))
            out << " " << framingText(line.settings);
        out << ", ";
        if (line.find) {
            // The ballasts themselves cannot be listed, as they are not known before the search;
            // the state directory is named if there is one to keep them in.
            out << "ballasts found at start"
                << (config.stateDirectory.empty() ? ""
                                                  : " (kept in " + config.stateDirectory + ")");
        } else {
            out << "ballasts";
            for (int a : line.addresses)
                out << " " << a;
        }
        out << "\n";
    }
    // Names the user but prints only ", password set" for the password, so that the text can be
    // shown or logged without it.
    if (config.mqtt.enabled)
        out << "mqtt " << (config.mqtt.tls ? "mqtts://" : "mqtt://") << config.mqtt.host << ":"
            << config.mqtt.port << ", topics under " << config.mqtt.prefix << "/" << config.site
            << ", qos " << config.mqtt.qos
            << (config.mqtt.username.empty() ? "" : ", user " + config.mqtt.username)
            << (config.mqtt.password.empty() ? "" : ", password set") << "\n";
    else
        out << "mqtt off\n";
    if (config.metrics.enabled)
        out << "metrics at http://" << config.metrics.host << ":" << config.metrics.port
            << "/metrics\n";
    else
        out << "metrics off\n";
    return out.str();
}

} // namespace Project2::Agent
