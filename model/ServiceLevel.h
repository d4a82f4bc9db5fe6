// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Project2 {

// Service level, as the ballast reports it in its login register. The ballast keeps only codes
// it accepted, so the register is the whole state.
enum class ServiceLevel { Normal, Service, SuperService };

// Nothing read yet (or a value just put and not read back) counts as normal.
ServiceLevel serviceLevelFromLogin(std::optional<std::uint16_t> login);
// What the login register takes to reach `level`; 0 leaves service mode.
std::uint16_t loginCodeFor(ServiceLevel level);
bool levelAllows(ServiceLevel current, ServiceLevel required);
std::string_view serviceLevelName(ServiceLevel level); // "normal", "service", "super-service"

// The login rule of the service button: nothing without a valid value; 0 to leave from any other
// value than 0; else the super-service code when the password was given, the service code
// otherwise.
std::optional<std::uint16_t> loginRequest(std::optional<std::uint16_t> login, bool passwordGiven);

} // namespace Project2
