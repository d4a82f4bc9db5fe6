// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report/BallastReport.h"

#include <QString>

// The fields an engineer fills once for every report, kept where the window keeps what it
// remembers, so that the window's report and the command line's carry the same names.
namespace Project2::Report {

// The remembered company, engineer, site, reactor and lamp-life limit (the remark is per visit and
// never kept).
VisitInfo rememberedVisit();
void rememberVisit(const VisitInfo &visit);

// The window's language: "ru" or "en".
QString rememberedLanguageCode();

} // namespace Project2::Report
