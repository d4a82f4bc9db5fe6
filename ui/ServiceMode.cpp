// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ServiceMode.h"

#include "model/AccessCodes.h"

#include <QCryptographicHash>

namespace Project2::ServiceMode {

bool isSuperServicePassword(const QString &text)
{
    const QByteArray digest =
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
    return digest == QByteArray(BuildConfig::SuperServicePasswordSha256);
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
