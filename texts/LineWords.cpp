// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/LineWords.h"

#include <QCoreApplication>

namespace Project2::LineWords {

namespace {
// The context of this file's texts in the translations; the Russian texts are their source.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(LineWords)
};
} // namespace

QString parity(SerialParity parity)
{
    switch (parity) {
    case SerialParity::None:
        return Text::tr("нет");
    case SerialParity::Even:
        return Text::tr("четн.");
    case SerialParity::Odd:
        return Text::tr("нечетн.");
    }
    return {};
}

} // namespace Project2::LineWords
