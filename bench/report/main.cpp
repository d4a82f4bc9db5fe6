// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The visit report of a whole reactor: 32 ballasts, each with an 8-hour recording at the
// exchange's fastest pace (a pass every 100 ms: 288 000 rows), written as a PDF with its charts.
// "memory": the report's own time (the pages, the thinning of every chart, the file), from
// recordings already in memory, as the window and the command line hold them by then. "files":
// the same recordings as files, read as vexo-report reads them and against `cat` of them, and
// vexo-report itself (with --report PROGRAM) making the PDF from them.
//
//   vexo-bench-report [--only memory,files] [--ballasts N] [--hours H] [--runs R] [--out FILE]
//                     [--report PROGRAM] [--dir DIR]
#include "bench/report/FromFiles.h"
#include "bench/report/SyntheticVisit.h"
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "report/ReportDocument.h"
#include "report/ReportGathering.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

using namespace Project2;

namespace {

double writeSeconds(const Report::Report &report, const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    const QString error = Report::writeReportPdf(report, path);
    if (!error.isEmpty()) {
        std::cerr << "vexo-bench-report: " << error.toStdString() << "\n";
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void memoryRow(int ballasts, double hours, int runs, const QString &out)
{
    Report::Report report;
    report.reactor = true;
    report.visit.company = "ООО Чистая вода";
    report.visit.reactor = "Реактор 1";
    report.visit.lampLifeHours = 9000;
    report.visit.wallMs = 1'798'030'000'000;
    for (int a = 1; a <= ballasts; ++a)
        report.ballasts.push_back(Report::fromVisit(Bench::syntheticVisit(a, hours)));

    QTemporaryDir dir;
    const QString path = out.isEmpty() ? dir.filePath(QStringLiteral("report.pdf")) : out;
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r)
        ms.push_back(writeSeconds(report, path) * 1000);
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double targetMs = 3000;
    Bench::printRow({"report",
                     std::to_string(ballasts) + " ballasts x " +
                         std::to_string(static_cast<int>(hours)) + " h" + " recording (" +
                         std::to_string(report.ballasts[0].recording->size()) +
                         " rows each), PDF with charts, median of " + std::to_string(runs),
                     Bench::formatMs(median), "3 s", Bench::formatRatio(median / targetMs), "<= 1",
                     Bench::verdict(median <= targetMs)});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int ballasts = 32, runs = 3;
    double hours = 8;
    QString out;
    std::string only = "memory,files";
    Bench::FromFilesOptions files;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--ballasts"))
            ballasts = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--hours"))
            hours = std::stod(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--out"))
            out = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--report"))
            files.reportProgram = argv[i + 1];
        else if (!std::strcmp(argv[i], "--dir"))
            files.directory = argv[i + 1];
    }
    const auto wants = [&](const char *section) {
        return ("," + only + ",").find(std::string(",") + section + ",") != std::string::npos;
    };
    if (wants("memory"))
        memoryRow(ballasts, hours, runs, out);
    files.ballasts = ballasts;
    files.hours = hours;
    files.runs = runs;
    if (wants("files") && !Bench::fromFilesRows(files))
        return 1;
    return 0;
}
