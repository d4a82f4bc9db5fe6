// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/SettingsFileWriter.h"

#include "backup/SettingsCatalog.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace Project2::Backup {

namespace {

using Json = nlohmann::ordered_json;

// The engineering value as a JSON number where it is one, else as text (parity's name).
Json engineeringValue(const StoredSetting &setting, std::uint16_t raw)
{
    const std::string text = EngineeringText(setting, raw);
    if (setting.kind == ValueKind::Parity && raw <= 2)
        return text;
    if (setting.kind == ValueKind::Milliamp)
        return raw / 1000.0;
    return std::stol(text);
}

} // namespace

std::string UtcNowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string WriteSettingsFile(const SettingsFile &file)
{
    Json root;
    root["format"] = FormatName;
    root["schema"] = file.schema;
    root["device"] = {{"type", file.deviceType}, {"firmware", file.firmware}};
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
    std::FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return std::strerror(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                         std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    const int writeError = errno;
    if (std::fclose(out) != 0 || !written) {
        std::remove(temporary.c_str());
        return std::strerror(written ? errno : writeError);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        std::remove(temporary.c_str());
        return std::strerror(renameError);
    }
    return {};
}

} // namespace Project2::Backup
