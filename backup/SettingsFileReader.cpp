// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/SettingsFileReader.h"

#include "backup/SettingsCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <set>

namespace Project2::Backup {

namespace {

using Json = nlohmann::json;
using Kind = FileProblem::Kind;

// Thrown inside the reader only; ReadSettingsFile turns it into its result.
struct Refusal
{
    FileProblem problem;
};

// The single way out for a problem found in the parsed file. Since it never returns, the checks
// below can use a value right after testing it, without an else branch.
[[noreturn]] void refuse(Kind kind, std::string key, std::string expected = {},
                         std::string found = {})
{
    FileProblem p;
    p.kind = kind;
    p.key = std::move(key);
    p.expected = std::move(expected);
    p.found = std::move(found);
    throw Refusal{std::move(p)};
}

// The root has an empty path, so its keys get no leading dot: "" and "schema" give "schema",
// "device" and "type" give "device.type".
std::string join(const std::string &path, const std::string &key)
{
    return path.empty() ? key : path + "." + key;
}

// Finds keys given twice, which the JSON library would silently resolve to the last one.
class DuplicateKeyWatch
{
public:
    // Called by the parser for each event while it builds the tree. It keeps a stack with one
    // entry per open object, so a key is compared only with the keys of its own object.
    bool operator()(int, Json::parse_event_t event, Json &parsed)
    {
        switch (event) {
        case Json::parse_event_t::object_start:
            mObjects.push_back({});
            break;
        case Json::parse_event_t::object_end:
            if (!mObjects.empty())
                mObjects.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!mObjects.empty()) {
                Level &level = mObjects.back();
                const std::string key = parsed.get<std::string>();
                // A failed insert means the key was already seen in this object. The same key in
                // another object is no duplicate: "raw" occurs once in each setting. Only the
                // first duplicate is kept, as the reader reports one problem.
                if (!level.keys.insert(key).second && mDuplicate.empty())
                    mDuplicate = path() + (mObjects.size() > 1 ? "." : "") + key;
                // Remembered so that path() can name this key as the parent if its value turns out
                // to be an object.
                level.current = key;
            }
            break;
        default:
            break;
        }
        // Returning false would make the parser discard the value; this callback only observes.
        return true;
    }
    const std::string &duplicate() const { return mDuplicate; }

private:
    struct Level
    {
        std::set<std::string> keys;
        std::string current;
    };
    // Path of the innermost open object, built from the current key of each object around it. The
    // innermost level is left out because the caller appends its key: for a second "raw" inside
    // LampStabMode this gives "settings.LampStabMode".
    std::string path() const
    {
        std::string p;
        for (std::size_t i = 0; i + 1 < mObjects.size(); ++i)
            p = join(p, mObjects[i].current);
        return p;
    }
    std::vector<Level> mObjects;
    std::string mDuplicate;
};

// Turns the parsed tree into a SettingsFile, throwing a Refusal at the first problem. It keeps
// only a reference to the options, so they must outlive it.
class Reader
{
public:
    explicit Reader(const ReadOptions &options)
        : mOptions(options)
    {}

    SettingsFile read(const Json &root)
    {
        // The order of the tests matters: operator[] on a const object requires the key to exist,
        // so contains() has to come first. Checking the format before anything else also means
        // that unrelated JSON is reported as such and not as a file with missing keys.
        if (!root.is_object() || !root.contains("format") || root["format"] != FormatName)
            refuse(Kind::NotSettingsFile, "format", FormatName);
        SettingsFile file;
        // The schema is judged before the key names, so a newer file with added keys is reported
        // as NewerSchema, which the user can accept, rather than as UnknownKey.
        file.schema = integer(root, "", "schema", 1, 65535);
        if (file.schema > SchemaVersion && !mOptions.acceptNewerSchema)
            refuse(Kind::NewerSchema, "schema", std::to_string(SchemaVersion),
                   std::to_string(file.schema));
        onlyKeys(root, "", {"format", "schema", "device", "readAt", "tool", "line", "settings"});

        const Json &device = object(root, "", "device");
        onlyKeys(device, "device", {"type", "firmware", "name"});
        file.deviceType = text(device, "device", "type");
        file.firmware = text(device, "device", "firmware");
        if (device.contains("name"))
            file.name = text(device, "device", "name");
        file.readAt = text(root, "", "readAt");
        const Json &tool = object(root, "", "tool");
        onlyKeys(tool, "tool", {"name", "version"});
        file.toolName = text(tool, "tool", "name");
        file.toolVersion = text(tool, "tool", "version");
        readLine(object(root, "", "line"), file.line);
        readSettings(object(root, "", "settings"), file.values);

        // Checked last, so a damaged file is reported as damaged before the user is asked to
        // accept one from another type of ballast.
        if (!mOptions.expectedDeviceType.empty() && !mOptions.acceptOtherDevice &&
            file.deviceType != mOptions.expectedDeviceType)
            refuse(Kind::OtherDevice, "device.type", mOptions.expectedDeviceType, file.deviceType);
        return file;
    }

private:
    const Json &member(const Json &object, const std::string &path, const std::string &key)
    {
        // The returned reference points into the parsed tree and is valid only as long as the tree
        // is.
        const auto it = object.find(key);
        if (it == object.end())
            refuse(Kind::MissingKey, join(path, key));
        return *it;
    }

    const Json &object(const Json &parent, const std::string &path, const std::string &key)
    {
        const Json &value = member(parent, path, key);
        if (!value.is_object())
            refuse(Kind::WrongType, join(path, key), "an object");
        return value;
    }

    std::string text(const Json &parent, const std::string &path, const std::string &key)
    {
        const Json &value = member(parent, path, key);
        if (!value.is_string())
            refuse(Kind::WrongType, join(path, key), "a string");
        return value.get<std::string>();
    }

    long integer(const Json &parent, const std::string &path, const std::string &key, long min,
                 long max)
    {
        const Json &value = member(parent, path, key);
        const std::string range = "an integer " + std::to_string(min) + ".." + std::to_string(max);
        // A number written with a fraction or an exponent, such as 3.0, is held as floating point
        // and is refused here as the wrong type.
        if (!value.is_number_integer())
            refuse(Kind::WrongType, join(path, key), range);
        // Non-negative integers are held as unsigned 64-bit, so a huge one is compared unsigned
        // before the conversion below: 18446744073709551615 would otherwise turn into -1. The cast
        // of `max` relies on callers passing a limit that is not negative.
        if (value.is_number_unsigned()
                ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                : value.get<std::int64_t>() < min)
            refuse(Kind::BadValue, join(path, key), range, value.dump());
        // Now the value fits a signed 64-bit integer. The full test is still needed for an
        // unsigned value below the minimum, such as schema 0 where 1 is the lowest.
        const auto v = value.get<std::int64_t>();
        if (v < min || v > max)
            refuse(Kind::BadValue, join(path, key), range, value.dump());
        return static_cast<long>(v);
    }

    void onlyKeys(const Json &object, const std::string &path,
                  std::initializer_list<const char *> known)
    {
        // Depends on the option alone, not on the file's schema number: once newer files are
        // accepted, unknown keys are passed over in a current file too.
        if (mOptions.acceptNewerSchema)
            return;
        for (const auto &item : object.items())
            if (std::none_of(known.begin(), known.end(),
                             [&](const char *k) { return item.key() == k; }))
                refuse(Kind::UnknownKey, join(path, item.key()));
    }

    void readLine(const Json &line, Endpoint &out)
    {
        onlyKeys(line, "line", {"port", "address", "baud", "parity", "stopBits"});
        out.port = text(line, "line", "port");
        out.address =
            static_cast<int>(integer(line, "line", "address", MinSlaveAddress, MaxSlaveAddress));
        // Any whole number first, so that a rate the ballast does not have is answered with the
        // list of those it has.
        out.baud = static_cast<int>(integer(line, "line", "baud", 0, INT_MAX));
        if (!isBaudRate(out.baud))
            refuse(Kind::BadValue, "line.baud", "one of " + baudRatesText(),
                   std::to_string(out.baud));
        const std::string parity = text(line, "line", "parity");
        const auto known = parityFromName(parity);
        // The refused name is put in quotes so that an empty or blank one is still visible in the
        // message.
        if (!known)
            refuse(Kind::BadValue, "line.parity", parityNamesText(), "\"" + parity + "\"");
        out.parity = *known;
        // The bounds come from the first and last choice, so the list has to stay in ascending
        // order. One stop bit is the fallback for a count within the bounds that has no matching
        // choice.
        const auto stopBits = stopBitsFromCount(static_cast<int>(
            integer(line, "line", "stopBits", stopBitsCount(StopBitsChoices.front()),
                    stopBitsCount(StopBitsChoices.back()))));
        out.stopBits = stopBits.value_or(SerialStopBits::One);
    }

    void readSettings(const Json &settings, std::vector<std::uint16_t> &values)
    {
        // Names are checked before the values are read, so a misspelt setting is reported under
        // the name found in the file and not as a missing key under the correct one.
        if (!mOptions.acceptNewerSchema)
            for (const auto &item : settings.items())
                if (!FindSetting(item.key()))
                    refuse(Kind::UnknownKey, join("settings", item.key()));
        // Walks the catalog and not the file, so values[i] belongs to Settings()[i] whatever the
        // order in the file. A setting that is absent throws, which keeps the positions free of
        // gaps.
        for (const StoredSetting &setting : Settings()) {
            const std::string path = join("settings", setting.name);
            const Json &entry = object(settings, "settings", setting.name);
            onlyKeys(entry, path, {"register", "raw", "value", "unit"});
            const long number = integer(entry, path, "register", 0, 65535);
            // Name and register must agree, since the name alone decides which register a restore
            // writes.
            if (number != setting.registerNumber())
                refuse(Kind::RegisterMismatch, path, std::to_string(setting.registerNumber()),
                       std::to_string(number));
            // Only the register's width is checked here, not the setting's own limits from the
            // catalog. Signed settings are expected as the raw register value, so -20 stands in
            // the file as 65516.
            values.push_back(static_cast<std::uint16_t>(integer(entry, path, "raw", 0, 65535)));
            // The engineering value and unit are for people; their form is checked, their
            // content is not: the raw value is what gets written.
            if (const auto v = entry.find("value");
                v != entry.end() && !v->is_number() && !v->is_string())
                refuse(Kind::WrongType, join(path, "value"), "a number or a string");
            if (const auto u = entry.find("unit"); u != entry.end() && !u->is_string())
                refuse(Kind::WrongType, join(path, "unit"), "a string");
        }
    }

    const ReadOptions &mOptions;
};

void lineAndColumn(std::string_view text, std::size_t byte, int &line, int &column)
{
    line = 1;
    column = 1;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The parser's message without its own "[json.exception.parse_error.101] parse error at line
// 3, column 5: " preamble, which the problem's line and column already say.
std::string parserWords(const std::string &what)
{
    // Cuts at the first colon followed by a space; a message without one is kept whole.
    const auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Where in `text` the first '…'-quoted part of `words` stands, or 0.
std::size_t quotedTextOffset(std::string_view text, const std::string &words)
{
    // With no opening quote, `close` becomes npos as well, so a single test covers both. An empty
    // pair of quotes is turned away because an empty search text would match anywhere.
    const auto open = words.find('\'');
    const auto close = open == std::string::npos ? open : words.find('\'', open + 1);
    if (close == std::string::npos || close == open + 1)
        return 0;
    const auto at = text.find(std::string_view(words).substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? 0 : at;
}

} // namespace

ReadResult ReadSettingsFile(std::string_view text, const ReadOptions &options)
{
    ReadResult result;
    if (text.size() > MaxFileBytes) {
        // The fields are given in declaration order: kind, key, line, column, expected, found.
        result.problem = FileProblem{
            Kind::TooLarge, {}, 0, 0, std::to_string(MaxFileBytes), std::to_string(text.size())};
        return result;
    }
    Json root;
    DuplicateKeyWatch duplicates;
    try {
        // The parser takes its callback by value. std::ref makes that copy refer to this object;
        // without it the duplicates would be recorded in a copy and the check below would find
        // none.
        root = Json::parse(text.begin(), text.end(), std::ref(duplicates));
    } catch (const Json::parse_error &error) {
        // parse_error derives from Json::exception, so this handler has to stand before the
        // general one. It is the one that carries a byte position.
        FileProblem p;
        p.kind = Kind::Syntax;
        lineAndColumn(text, error.byte, p.line, p.column);
        p.found = parserWords(error.what());
        result.problem = std::move(p);
        return result;
    } catch (const Json::exception &error) {
        // A number too large for a double ("number overflow parsing '1e999'") comes without a
        // position; the number the message quotes is found in the text instead.
        FileProblem p;
        p.kind = Kind::Syntax;
        std::string words = error.what();
        if (const auto preamble = words.find("] "); preamble != std::string::npos)
            words.erase(0, preamble + 2);
        lineAndColumn(text, quotedTextOffset(text, words) + 1, p.line, p.column);
        p.found = words;
        result.problem = std::move(p);
        return result;
    }
    // Checked before the tree is interpreted, because the tree no longer shows that an earlier
    // value was replaced.
    if (!duplicates.duplicate().empty()) {
        result.problem = FileProblem{Kind::DuplicateKey, duplicates.duplicate(), 0, 0, {}, {}};
        return result;
    }
    // Exactly one of file and problem is set on return: a Refusal leaves the file empty because
    // the assignment never takes place.
    try {
        result.file = Reader(options).read(root);
    } catch (const Refusal &refusal) {
        result.problem = refusal.problem;
    }
    return result;
}

ReadResult LoadSettingsFile(const std::string &path, const ReadOptions &options)
{
    // Binary mode keeps line endings unchanged, so sizes and error positions refer to the bytes of
    // the file itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReadResult result;
        result.problem = FileProblem{Kind::Unreadable, {}, 0, 0, {}, std::strerror(errno)};
        return result;
    }
    std::string text;
    text.reserve(4096);
    char chunk[4096];
    // The last read usually comes up short and sets the stream's fail state, yet it has delivered
    // bytes; gcount() keeps that chunk. The next read delivers nothing and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Stops reading a huge file less than one chunk past the limit. The text is then over
        // MaxFileBytes, so ReadSettingsFile() refuses it as TooLarge before parsing.
        if (text.size() > MaxFileBytes)
            break;
    }
    // Only bad() signals a real read error here; the eof and fail states are also set by an
    // ordinary end of file.
    if (in.bad()) {
        ReadResult result;
        result.problem = FileProblem{Kind::Unreadable, {}, 0, 0, {}, std::strerror(errno)};
        return result;
    }
    return ReadSettingsFile(text, options);
}

std::string DescribeProblem(const FileProblem &p)
{
    // Which of expected and found are filled in depends on the kind, so each case uses only the
    // fields that its refusal sets. A new Kind needs a case here.
    switch (p.kind) {
    case Kind::Unreadable:
        return "cannot read the file: " + p.found;
    case Kind::TooLarge:
        return "the file is " + p.found + " bytes, a settings file is at most " + p.expected;
    case Kind::Syntax:
        return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
               ": not valid JSON: " + p.found;
    case Kind::NotSettingsFile:
        return "not a ballast settings file (\"format\" must be \"" + p.expected + "\")";
    case Kind::NewerSchema:
        return "written by a newer program (schema " + p.found + ", this program reads up to " +
               p.expected + ")";
    case Kind::MissingKey:
        return "key " + p.key + " is missing";
    case Kind::UnknownKey:
        return "unknown key " + p.key;
    case Kind::DuplicateKey:
        return "key " + p.key + " is given twice";
    case Kind::WrongType:
        return "key " + p.key + " must be " + p.expected;
    case Kind::BadValue:
        return "key " + p.key + " is " + p.found + ", must be " + p.expected;
    case Kind::RegisterMismatch:
        // The key of this problem stops at the setting, so ".register" is added here, as in
        // "settings.LampStabMode.register".
        return "key " + p.key + ".register is " + p.found + ", but this setting is register " +
               p.expected;
    case Kind::OtherDevice:
        return "the file is from a \"" + p.found + "\", the ballast is a \"" + p.expected + "\"";
    }
    return "unreadable file";
}

} // namespace Project2::Backup
