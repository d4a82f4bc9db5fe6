// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The visit report of a whole reactor: 32 ballasts, each with an 8-hour recording at the
// exchange's fastest pace (a pass every 100 ms: 288 000 rows), written as a PDF with its charts.
// The time counted is the report's own (the pages, the thinning of every chart, the file), from
// recordings already in memory, as the window and the command line hold them by then.
//
//   vexo-bench-report [--ballasts N] [--hours H] [--runs R] [--out FILE]
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "report/ReportDocument.h"
#include "report/ReportGathering.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

using namespace Project2;

namespace {

using Record::S;

// A lamp that starts, burns and is switched off every twenty minutes, with mains noise, a settings
// change, a reset and a save, and now and then a failed pass.
Report::BallastReport syntheticBallast(int address, double hours)
{
    std::mt19937 random(static_cast<unsigned>(address));
    std::normal_distribution<double> noise(0, 1);
    Report::VisitRecord visit;
    visit.address = address;
    visit.deviceType = "VEXO-800";
    visit.firmware = "fw 3.2";
    const std::int64_t begin = 1'798'000'000'000;
    const auto rows = static_cast<std::size_t>(hours * 36'000);
    visit.samples.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        Record::Sample s;
        s.timeMs = s.wallMs = begin + static_cast<std::int64_t>(i) * 100;
        const bool on = (i / 6000) % 2 == 0;
        s.status = i % 5000 == 4999 ? Record::SampleStatus::Gap : Record::SampleStatus::Ok;
        const auto set = [&](std::size_t series, double v) {
            s.values[series] = static_cast<std::uint16_t>(std::lround(v));
        };
        set(Record::index(S::ACVoltage_V), 230 + 3 * noise(random));
        set(Record::index(S::LoadACPower_Wt), on ? 400 + 5 * noise(random) : 2);
        set(Record::index(S::LampCurrent_mA), on ? 4000 + 30 * noise(random) : 0);
        set(Record::index(S::Temperature_Deg), 40 + 10 * std::sin(i / 20000.0) + noise(random));
        set(Record::index(S::SystemState), on ? 7 : 1);
        set(Report::ReportSeries::LampHours, 1000.0 * address + i / 36'000);
        visit.samples.push_back(s);
        const auto event = [&](Record::EventKind kind, std::uint16_t code,
                               std::optional<std::int32_t> old, std::optional<std::int32_t> now) {
            visit.events.push_back({s.timeMs, s.wallMs, kind, code, old, now, {}});
        };
        if (i % 6000 == 0)
            event(on ? Record::EventKind::FlagCleared : Record::EventKind::FlagSet, 10, {}, {});
        if (i == rows / 2)
            event(Record::EventKind::Write, 40024, 450, 400);
        if (i == rows / 2 + 100)
            event(Record::EventKind::Save, 0, {}, 1);
    }
    return Report::fromVisit(std::move(visit));
}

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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int ballasts = 32, runs = 3;
    double hours = 8;
    QString out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--ballasts"))
            ballasts = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--hours"))
            hours = std::stod(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--out"))
            out = QString::fromLocal8Bit(argv[i + 1]);
    }
    Report::Report report;
    report.reactor = true;
    report.visit.company = "ООО Чистая вода";
    report.visit.reactor = "Реактор 1";
    report.visit.lampLifeHours = 9000;
    report.visit.wallMs = 1'798'030'000'000;
    for (int a = 1; a <= ballasts; ++a)
        report.ballasts.push_back(syntheticBallast(a, hours));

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
    return 0;
}
