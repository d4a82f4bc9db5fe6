// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LinkStatus.h"

#include <cstdint>
#include <ostream>

namespace Project2 {

// A failed expectation names the status by its code, not by its bytes.
inline void PrintTo(const LinkStatus &status, std::ostream *out)
{
    *out << describe(status) << (status.color == StatusColor::Red ? ", red" : ", black");
}

namespace Test {

// The status as the link's tests compare it: code, register and colour. The detail is the
// client's own wording of a failure, which tells the person reading a log, not the test.
inline LinkStatus codeOf(LinkStatus status)
{
    status.detail.clear();
    return status;
}

inline LinkStatus red(StatusCode code, std::uint16_t registerNumber = 0)
{
    return {code, registerNumber, {}, StatusColor::Red};
}

inline LinkStatus black(StatusCode code)
{
    return {code, 0, {}, StatusColor::Black};
}

} // namespace Test
} // namespace Project2
