// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace Project2 {

// The status line knows two colours only: black for news, red for trouble. The window maps them
// to its own palette; the link stays free of any toolkit.
enum class StatusColor : std::uint8_t { Black, Red };

// What the status line is to tell, as a code: the link says what happened, and whoever shows it
// words it (the window in its language, a tool in its own).
enum class StatusCode : std::uint8_t {
    None,                    // nothing has happened yet
    DataReceived,            // a pass read every block
    DataNotProcessed,        // the blocks came in, but their values could not be taken over
    WriteFailed,             // a write to the register failed on the line or was refused
    DeviceNameNotRead,       // the ballast's type name
    SoftVersionNotRead,      // its firmware version
    InputRegistersNotRead,   // the input register block
    HoldingRegistersNotRead, // the holding register block
    WindowText,              // a message of the window's own, worded by it; the link only keeps it
};

// The status with its colour and particulars. They are always published and read as one, so the
// status line never shows a success in red or an error in black.
struct LinkStatus
{
    StatusCode code = StatusCode::None;
    std::uint16_t registerNumber = 0; // of a failed write
    // What the client said about a failure ("timeout after 500 ms"); for a window text, the text.
    std::string detail;
    StatusColor color = StatusColor::Black;

    bool operator==(const LinkStatus &) const = default;
};

// "write-failed", "holding-registers-not-read", ...: a stable name for logs and test messages.
const char *statusCodeName(StatusCode code);
// The code's name with its register and detail, e.g. "write-failed 40010 (timeout after 500 ms)".
std::string describe(const LinkStatus &status);

} // namespace Project2
