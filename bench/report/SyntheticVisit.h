// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report/ReportGathering.h"

#include <string>

namespace Project2::Bench {

// A lamp that starts, burns and is switched off every ten minutes, with mains noise, a settings
// change, a reset and a save, and now and then a failed pass: `hours` of rows every 100 ms.
Report::VisitRecord syntheticVisit(int address, double hours);

// The visit as the window saves a recording: the head, then samples and events in time order.
// False when the file could not be written.
bool writeVisitFile(const Report::VisitRecord &visit, const std::string &path);

} // namespace Project2::Bench
