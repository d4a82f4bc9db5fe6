// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/VexoModbusClass.h"
#include "model/VexoDataClass.h"

#include <QColor>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QPalette;

// How the monitoring areas turn register values and the link's condition into texts, colours
// and pictures. Free functions without widgets, so every rule can be checked on its own; the
// window's refresh steps only apply what these return.
namespace Project2::DisplayFormat {

// What each display area keys its look on: the port (Connected) and the last exchange pass
// (bConnectStatus). A port that is not open is closed whatever the pass flag says, since the
// flag may lag the port by one pass.
enum class LinkCondition { PortClosed, LinkLost, LinkGood };
LinkCondition linkCondition(bool connected, bool connectStatus);
// Read once per refresh pass (RefreshPass), since the exchange thread may change it meanwhile.
LinkCondition linkCondition(const VexoModbusClass &link);

// The text colours of the monitoring areas. DesktopText is the desktop scheme's own text colour,
// the one labels and check boxes draw with, so it follows a dark theme.
enum class TextColour { DesktopText, Red, DarkRed, DarkBlue, Green, DarkGray, Navy };
// The colour to paint with; DesktopText is taken from `desktop`.
QColor colourOf(TextColour colour, const QPalette &desktop);

// ---- numbers ---------------------------------------------------------------------------------
QString unsignedText(std::uint16_t value);
// The register's 16 bits as two's complement.
QString signedText(std::uint16_t value);
// Milliamperes as amperes with two decimals, halves rounded away from zero, with the decimal
// separator of `locale` ("0,99" for 994 mA under Russian settings).
QString amperesText(std::uint16_t milliamperes, const QLocale &locale);
// "87%": the register's own number, also where a bar cannot show it.
QString percentText(std::uint16_t value);
// Level bars run from 75 to 100; a value outside stands at the nearer end.
int percentBarPosition(std::uint16_t value);
// "12ч : 05м": minutes below ten get a leading zero, larger ones keep all their digits.
QString timeText(std::uint16_t hours, std::uint16_t minutes);

// ---- operating state -------------------------------------------------------------------------
inline constexpr int StateCount = 16;
inline constexpr int LinkLostPicture = 16;
inline constexpr int PortClosedPicture = 17;

struct StateLook
{
    QString text;
    TextColour colour;
    int picture; // index in the state picture list
    bool operator==(const StateLook &) const = default;
};

// The state area's look; nothing when the area must keep what it shows (an unknown code, or no
// valid code while the link is good).
std::optional<StateLook> systemStateLook(LinkCondition link, std::optional<std::uint16_t> code);

// ---- measured values -------------------------------------------------------------------------
enum class NumberFormat { Unsigned, Signed, Amperes };

struct MeasuredValue
{
    const char *box; // object name of its text box
    VexoDataClass *cell;
    NumberFormat format;
    const char *suffix; // UTF-8; translated where it is shown
};

// The eight boxes of the monitoring panel, in the order they are filled.
const std::array<MeasuredValue, 8> &measuredValues();
// The box text for a valid register value, suffix included.
QString measuredText(const MeasuredValue &value, std::uint16_t raw, const QLocale &locale);

// ---- error flags -----------------------------------------------------------------------------
inline constexpr int FlagCount = 16;

struct FlagLook
{
    TextColour colour;
    Qt::CheckState state;
    std::optional<bool> enabled; // nothing: the box's own enabled state is left alone
    bool operator==(const FlagLook &) const = default;
};

struct FlagWords
{
    std::uint16_t current;
    std::uint16_t captured;
};

// The look of flag `bit`; nothing when the box must stay as it is (link good, but the two flag
// words are not both valid). A flag set now wins over the same flag captured earlier.
std::optional<FlagLook> errorFlagLook(LinkCondition link, std::optional<FlagWords> words, int bit);

// ---- operating time and marks ----------------------------------------------------------------
// At or above these the ballast's marks are shown as alarming.
inline constexpr std::uint16_t HotTemperatureMark = 85;
inline constexpr std::uint16_t HighVoltageMark = 285;

struct MarkLook
{
    QString text;
    std::optional<TextColour> colour; // nothing: the label keeps its colour
    bool operator==(const MarkLook &) const = default;
};

MarkLook operatingTimeLook(std::uint16_t hours, std::uint16_t minutes);
// "71`C (12ч : 05м)"; the value is compared unsigned, unlike the live temperature.
MarkLook maxTemperatureLook(std::uint16_t degrees, std::uint16_t hours, std::uint16_t minutes);
// "290В (12ч : 05м)"
MarkLook maxVoltageLook(std::uint16_t volts, std::uint16_t hours, std::uint16_t minutes);
// Any leakage time other than 0:00 means a leakage was found.
MarkLook leakageLook(std::uint16_t hours, std::uint16_t minutes);

} // namespace Project2::DisplayFormat
