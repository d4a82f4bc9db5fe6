// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"

#include <QString>

// The line's framing in the window's words, where a sentence names it ("четность четн."): the
// form's About facts and the visit report say it the same way. The lists and the command line
// keep the line codes' own English names (model/LineCodes.h).
namespace Project2::LineWords {

// "нет", "четн.", "нечетн.", translated.
QString parity(SerialParity parity);

} // namespace Project2::LineWords
