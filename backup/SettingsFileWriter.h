// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"

#include <string>

namespace Project2::Backup {

// The file's text: pretty-printed JSON, settings in register order, each with its register
// number, raw value and, for a person reading it, the value and unit as the window shows them.
std::string WriteSettingsFile(const SettingsFile &file);

// Writes the text to `path` through a temporary file in the same folder and a rename, so an
// existing file is never left half-written. Returns an empty string, or what went wrong.
std::string SaveSettingsFile(const SettingsFile &file, const std::string &path);

} // namespace Project2::Backup
