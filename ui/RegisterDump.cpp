// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RegisterDump.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <array>

namespace Project2::RegisterDump {

namespace {

// Turns a register image into text with one line per listed register, and records the highlighted
// lines as one character range. inputListing and holdingListing supply the number of their block's
// first register; listing() counts up from it and skips what isListed rejects. Positions are read
// from the text as it grows, so their place between the appends matters.
struct Span
{
    std::uint16_t first;
    std::uint16_t last;
};

constexpr std::array<Span, 9> Listed{{
    {30001, 30015},
    {30020, 30027},
    {30031, 30031},
    {30033, 30042},
    {40001, 40002},
    {40014, 40017},
    {40020, 40025},
    {40027, 40040},
    {40043, 40046},
}};

QString valueText(std::uint16_t address, std::uint16_t value)
{
    // Only the local copy changes, so the image keeps the code that was read.
    if (address == InputServiceLogin.GetAddress() && value == AccessCodes::SuperService)
        value = AccessCodes::Service;
    return QString::number(value);
}

Listing listing(std::span<const std::optional<std::uint16_t>> image, std::uint16_t firstAddress,
                HighlightRange range)
{
    Listing out;
    out.text =
        QCoreApplication::translate("RegisterDump", Header) + u'\n' + QString(RuleLength, u'-');
    bool inRun = false;
    bool runDone = false;
    for (std::size_t k = 0; k < image.size(); ++k) {
        // With a firstAddress of 40001, k = 13 is register 40014.
        const auto address = static_cast<std::uint16_t>(firstAddress + k);
        if (!isListed(address))
            continue;
        out.text += u'\n';
        const int lineStart = static_cast<int>(out.text.size());
        const bool highlighted = range.contains(address);
        // Unlisted registers were skipped above and do not break a run: the range 40016 to 40020
        // marks 40016, 40017 and 40020 as one block.
        if (highlighted && !inRun && !runDone) {
            inRun = true;
            out.selectionStart = lineStart;
        } else if (!highlighted && inRun) {
            // The run covers the line break before this line too.
            inRun = false;
            runDone = true;
            out.selectionEnd = lineStart;
        }
        out.text += QString::number(address);
        out.text += highlighted ? QStringLiteral(": ") : QStringLiteral(":    ");
        out.text += image[k] ? valueText(address, *image[k]) : QString::fromUtf16(EmptyValue);
    }
    // A run that reaches the last line meets no plain line to close it; left open, its end would
    // stay 0 and hasHighlight() would be false.
    if (inRun)
        out.selectionEnd = static_cast<int>(out.text.size());
    return out;
}

} // namespace

bool isListed(std::uint16_t address)
{
    for (const Span &span : Listed)
        if (span.first <= address && address <= span.last)
            return true;
    return false;
}

Listing inputListing(const VexoModbusClass::InputImage &image, HighlightRange range)
{
    return listing(image, RegisterMap::FirstInputRegister, range);
}

Listing holdingListing(const VexoModbusClass::HoldingImage &image, HighlightRange range)
{
    return listing(image, RegisterMap::FirstHoldingRegister, range);
}

} // namespace Project2::RegisterDump
