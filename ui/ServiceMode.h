// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ServiceLevel.h"

#include <QString>

#include <cstdint>
#include <optional>

// Service mode as the ballast reports it, the code the service button asks for, and the saving
// state behind the save button's picture. Free functions without widgets, so every rule can be
// checked on its own.
namespace Project2::ServiceMode {

using Level = ServiceLevel;

// The level from the login register; nothing (no valid value, e.g. right after a put) is normal.
inline Level levelFromLogin(std::optional<std::uint16_t> login)
{
    return serviceLevelFromLogin(login);
}

// The whole text, exact and case-sensitive, through the one password check of the program
// (model/SuperServicePassword.h): a salted slow hash, so the password is not in the program.
bool isSuperServicePassword(const QString &text);

// The password box's text checked once per text: the slow hash costs too much to run on every
// refresh, and the text changes only when the user types.
class PasswordBoxCheck
{
public:
    bool matches(const QString &text);

private:
    std::optional<QString> mChecked;
    bool mMatches = false;
};

// What a click on the service button puts into the login register.
using Project2::loginRequest;

// Picture of the save button: 0 saved, 1 changed and unsaved, 2 saving, 3 failed (0xFFFF and
// every value the ballast should not report).
int saveButtonPicture(std::uint16_t savingState);

} // namespace Project2::ServiceMode
