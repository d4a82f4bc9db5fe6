// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ServiceMode.h"

#include "model/AccessCodes.h"
#include "model/SuperServicePassword.h"

namespace Project2::ServiceMode {

// Checks a typed password as UTF-8 bytes, keeps the last verdict for repeated calls, and maps the
// saving state to a picture.
bool isSuperServicePassword(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return IsSuperServicePassword({utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

bool PasswordBoxCheck::matches(const QString &text)
{
    // An empty optional differs from every string, so the first text is hashed even when it is
    // empty.
    if (mChecked != text) {
        mMatches = isSuperServicePassword(text);
        mChecked = text;
    }
    return mMatches;
}

int saveButtonPicture(std::uint16_t savingState)
{
    if (savingState == 0)
        return 0;
    if (savingState == 1)
        return 1;
    if (savingState == AccessCodes::Save)
        return 2;
    // Any state not matched above counts as failed, so an unknown code never looks saved.
    return 3;
}

} // namespace Project2::ServiceMode
