// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

// The options of a report, which vexo-cli report passes on to vexo-report word for word.
namespace Project2::Report {

inline constexpr std::array ValueOptions{"--addresses", "--recording", "--before",   "--after",
                                         "--lamp-life", "--company",   "--engineer", "--site",
                                         "--reactor",   "--remark",    "--name",     "--lang"};
inline constexpr std::array FlagOptions{"--bus", "--csv", "--summary-only"};

} // namespace Project2::Report
