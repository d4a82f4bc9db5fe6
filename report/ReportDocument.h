// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report/BallastReport.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace Project2::Report {

// Told after each ballast's pages how many of how many are done; false stops the report.
using PageProgress = std::function<bool(int done, int total)>;

// Lays the report out on `device` (a PDF writer, or the printer of a print preview), in the
// language of the translators installed. False when `progress` stopped it.
bool paintReport(const Report &report, QPagedPaintDevice &device,
                 const PageProgress &progress = {});

// Writes the report as a PDF at `path`, replacing the file only once the whole report is written.
// Empty on success; else why not, in the installed language. A stopped report leaves no file.
QString writeReportPdf(const Report &report, const QString &path,
                       const PageProgress &progress = {});

} // namespace Project2::Report
