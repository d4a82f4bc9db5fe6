// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/ServiceLevel.h"

#include "model/AccessCodes.h"

namespace Project2 {

// Maps the login register's value to a service level, and a wanted level back to the code to
// write. An empty login matches neither access code and so ends as Normal, as does an unrecognised
// value.
ServiceLevel serviceLevelFromLogin(std::optional<std::uint16_t> login)
{
    if (login == AccessCodes::SuperService)
        return ServiceLevel::SuperService;
    if (login == AccessCodes::Service)
        return ServiceLevel::Service;
    return ServiceLevel::Normal;
}

std::uint16_t loginCodeFor(ServiceLevel level)
{
    switch (level) {
    case ServiceLevel::SuperService:
        return AccessCodes::SuperService;
    case ServiceLevel::Service:
        return AccessCodes::Service;
    case ServiceLevel::Normal:
        break;
    }
    return 0;
}

bool levelAllows(ServiceLevel current, ServiceLevel required)
{
    // Relies on the enumerators rising from Normal to SuperService; reordering them would change
    // who is allowed what.
    return static_cast<int>(current) >= static_cast<int>(required);
}

std::string_view serviceLevelName(ServiceLevel level)
{
    switch (level) {
    case ServiceLevel::Service:
        return "service";
    case ServiceLevel::SuperService:
        return "super-service";
    case ServiceLevel::Normal:
        break;
    }
    return "normal";
}

std::optional<std::uint16_t> loginRequest(std::optional<std::uint16_t> login, bool passwordGiven)
{
    if (!login)
        return std::nullopt;
    // Any nonzero login, even an unrecognised one, leads to 0, and passwordGiven is then ignored.
    // Going from Service to SuperService thus takes two requests, with a login of 0 read between
    // them.
    if (*login != 0)
        return loginCodeFor(ServiceLevel::Normal);
    return loginCodeFor(passwordGiven ? ServiceLevel::SuperService : ServiceLevel::Service);
}

} // namespace Project2
