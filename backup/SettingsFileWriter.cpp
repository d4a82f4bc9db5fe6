// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/SettingsFileWriter.h"

#include "backup/SettingsCatalog.h"
#include "model/IsoTime.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Project2::Backup {

namespace {

using Json = nlohmann::ordered_json;

// The engineering value as a JSON number where it is one, else as text (parity's name).
Json engineeringValue(const StoredSetting &setting, std::uint16_t raw)
{
    // Parity values 0 to 2 keep their name. A higher parity value falls through to std::stol like
    // the remaining kinds, so the text must then begin with a number, or std::stol throws.
    const std::string text = EngineeringText(setting, raw);
    if (setting.kind == ValueKind::Parity && raw <= 2)
        return text;
    // Worked out from the raw value, so the fraction survives: 1500 gives 1.5, where an integer
    // division would give 1.
    if (setting.kind == ValueKind::Milliamp)
        return raw / 1000.0;
    return std::stol(text);
}

} // namespace

std::string UtcNowText()
{
    return isoUtcNow(IsoPrecision::Seconds);
}

std::string WriteSettingsFile(const SettingsFile &file)
{
    Json root;
    root["format"] = FormatName;
    root["schema"] = file.schema;
    root["device"] = {{"type", file.deviceType}, {"firmware", file.firmware}};
    if (!file.name.empty())
        root["device"]["name"] = file.name;
    root["readAt"] = file.readAt;
    root["tool"] = {{"name", file.toolName}, {"version", file.toolVersion}};
    root["line"] = {{"port", file.line.port},
                    {"address", file.line.address},
                    {"baud", file.line.baud},
                    {"parity", std::string(parityName(file.line.parity))},
                    {"stopBits", stopBitsCount(file.line.stopBits)}};
    Json settings = Json::object();
    const auto catalog = Settings();
    for (std::size_t i = 0; i < catalog.size() && i < file.values.size(); ++i) {
        const StoredSetting &setting = catalog[i];
        Json entry;
        entry["register"] = setting.registerNumber();
        entry["raw"] = file.values[i];
        entry["value"] = engineeringValue(setting, file.values[i]);
        if (*setting.unit)
            entry["unit"] = setting.unit;
        settings[setting.name] = std::move(entry);
    }
    root["settings"] = std::move(settings);
    // Names and firmware texts come from the ballast as ISO 8859-1 made UTF-8; anything else is
    // replaced rather than failing the whole backup.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string SaveSettingsFile(const SettingsFile &file, const std::string &path)
{
    const std::string text = WriteSettingsFile(file);
    const std::string temporary = path + ".part";
    // Never through a link someone left under the temporary name, never over a file that is
    // there: a .part that exists is another save under way or one that was cut off.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return temporary +
                   " is in the way (an earlier save was cut off, or another one is under way); "
                   "remove it and save again";
        return std::strerror(errno);
    }
    std::size_t done = 0;
    int writeError = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (writeError == 0 && ::fsync(fd) != 0)
        writeError = errno;
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(writeError);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return std::strerror(renameError);
    }
    return {};
}

} // namespace Project2::Backup
