// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFileReader.h"
#include "cli/Arguments.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace Project2::Cli {

// Reads a settings file for compare and restore: a file of another device type or a newer
// schema is refused unless --any-device or --newer-schema was given, and then taken with a
// warning on err. Every refusal names the key or line; nothing has been sent by then.
std::optional<Backup::SettingsFile> LoadForDevice(const std::string &path,
                                                  const std::string &deviceType, bool anyDevice,
                                                  bool newerSchema, std::ostream &err);

} // namespace Project2::Cli
