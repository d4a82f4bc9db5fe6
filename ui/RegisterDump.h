// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/VexoModbusClass.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// The text of the two register lists and where their highlighted run lies. Pure: the window only
// puts the text into its boxes and paints the run.
namespace Project2::RegisterDump {

// The registers behind the control under the pointer, first..last inclusive (register numbers).
struct HighlightRange
{
    bool active = false;
    std::uint16_t first = 0;
    std::uint16_t last = 0;

    bool contains(std::uint16_t address) const
    {
        return active && first <= address && address <= last;
    }
    bool operator==(const HighlightRange &) const = default;
};

// One list's text, with the highlighted run as [selectionStart, selectionEnd) in characters, one
// character per line break. The run takes in the line break that ends its last line, unless that
// line ends the text. Start and end are 0 when nothing is highlighted.
struct Listing
{
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool hasHighlight() const { return selectionEnd > selectionStart; }
    bool operator==(const Listing &) const = default;
};

// A Latin A, then Cyrillic; translated where the list is made.
inline constexpr char Header[] = QT_TRANSLATE_NOOP("RegisterDump", "Aдрес:  Данные");
inline constexpr int RuleLength = 26;
inline constexpr int HeaderLines = 2;
inline constexpr char16_t EmptyValue[] = u"---";

// Whether a register has a line; the blocks hold reserved registers nobody needs to watch.
bool isListed(std::uint16_t address);

Listing inputListing(const VexoModbusClass::InputImage &image, HighlightRange range);
// The login register never shows the super-service code, so the list cannot teach it to whoever
// watches the screen; the service code stands in its place.
Listing holdingListing(const VexoModbusClass::HoldingImage &image, HighlightRange range);

} // namespace Project2::RegisterDump
