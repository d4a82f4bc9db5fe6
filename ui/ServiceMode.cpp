// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ServiceMode.h"

#include "model/AccessCodes.h"
#include "model/SuperServicePassword.h"

namespace Project2::ServiceMode {

Level levelFromLogin(std::optional<std::uint16_t> login)
{
    if (login == AccessCodes::SuperService)
        return Level::SuperService;
    if (login == AccessCodes::Service)
        return Level::Service;
    return Level::Normal;
}

bool isSuperServicePassword(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return IsSuperServicePassword({utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

bool PasswordBoxCheck::matches(const QString &text)
{
    if (mChecked != text) {
        mMatches = isSuperServicePassword(text);
        mChecked = text;
    }
    return mMatches;
}

std::optional<std::uint16_t> loginRequest(std::optional<std::uint16_t> login, bool passwordGiven)
{
    if (!login)
        return std::nullopt;
    if (*login != 0)
        return std::uint16_t{0};
    return passwordGiven ? AccessCodes::SuperService : AccessCodes::Service;
}

int saveButtonPicture(std::uint16_t savingState)
{
    if (savingState == 0)
        return 0;
    if (savingState == 1)
        return 1;
    if (savingState == AccessCodes::Save)
        return 2;
    return 3;
}

} // namespace Project2::ServiceMode
