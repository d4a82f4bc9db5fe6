// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"

#include <cstdint>
#include <string>
#include <vector>

// One ballast's settings as kept in a file: who the ballast was, when and over which line they
// were read, and every stored setting's raw register value. docs/settings-file.md describes the
// file; SettingsFileWriter and SettingsFileReader turn this into text and back.
namespace Project2::Backup {

// The version of the file's layout this program writes. A reader refuses a newer one unless the
// user accepts it, since a newer program may have changed what a key means.
inline constexpr int SchemaVersion = 1;
// The value of the file's "format" key, which tells a settings file from any other JSON.
inline constexpr const char *FormatName = "vexo-settings";

struct SettingsFile
{
    int schema = SchemaVersion;
    std::string deviceType; // the ballast's type name
    std::string firmware;   // its firmware version text
    std::string name;       // what the engineer calls it on the site; empty: none was given
    std::string readAt;     // ISO 8601 UTC, e.g. 2026-12-14T04:30:00Z
    std::string toolName;   // the program that wrote the file
    std::string toolVersion;
    Endpoint line; // the connection the settings were read over
    // One raw register value per setting, in the order of Settings().
    std::vector<std::uint16_t> values;
};

// The present time as the file writes it.
std::string UtcNowText();

} // namespace Project2::Backup
