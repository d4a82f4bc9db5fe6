// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace Project2::Bench {

struct FromFilesOptions
{
    int ballasts = 32;
    double hours = 8;
    int runs = 3;
    std::string reportProgram; // vexo-report; empty: its row is left out
    std::string directory;     // where the recordings are written; empty: a temporary one
};

// The report of a reactor from its recording files: the files are written once, then in each
// round `cat` of them, their reading as vexo-report reads them (to each ballast's report), and
// vexo-report making the PDF from them, so that a change of the machine's load falls on all three
// alike. False when a file could not be written or read.
bool fromFilesRows(const FromFilesOptions &options);

} // namespace Project2::Bench
