// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/LinkStatus.h"

namespace Project2 {

const char *statusCodeName(StatusCode code)
{
    switch (code) {
    case StatusCode::None:
        return "none";
    case StatusCode::DataReceived:
        return "data-received";
    case StatusCode::DataNotProcessed:
        return "data-not-processed";
    case StatusCode::WriteFailed:
        return "write-failed";
    case StatusCode::DeviceNameNotRead:
        return "device-name-not-read";
    case StatusCode::SoftVersionNotRead:
        return "soft-version-not-read";
    case StatusCode::InputRegistersNotRead:
        return "input-registers-not-read";
    case StatusCode::HoldingRegistersNotRead:
        return "holding-registers-not-read";
    case StatusCode::WindowText:
        return "window-text";
    }
    return "unknown";
}

std::string describe(const LinkStatus &status)
{
    std::string text = statusCodeName(status.code);
    if (status.code == StatusCode::WriteFailed)
        text += " " + std::to_string(status.registerNumber);
    if (!status.detail.empty())
        text += " (" + status.detail + ")";
    return text;
}

} // namespace Project2
