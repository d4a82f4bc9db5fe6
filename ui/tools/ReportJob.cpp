// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/ReportJob.h"

#include "report/LineReading.h"
#include "report/ReportDocument.h"
#include "report/ReportGathering.h"
#include "session/DeviceSession.h"

#include <QCoreApplication>

#include <chrono>

namespace Project2 {

namespace {
// Builds a visit report on a thread of its own and leaves progress and result for another thread
// to fetch. The constructor starts run(), which gathers either the form's ballast from the
// recorder and the cells or a reactor's ballasts one by one, adds the site names and, when a path
// is given, writes the PDF. Progress goes out through publish(), and the finished report appears
// together with the Done phase, both under mLock. A gathering method that returns false has
// already published why, so run() just ends.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(ReportWindow)
};

// The visit of the form's ballast: its latest session in the recorder, samples and events.
bool copyLatestSession(const Record::Recorder &recorder, Report::VisitRecord &visit)
{
    return recorder.read([&](const Record::SampleRing &ring, const Record::Recorder::EventLog &log,
                             const std::vector<Record::Recorder::Session> &sessions) {
        if (sessions.empty() || ring.empty())
            return false;
        const Record::Recorder::Session &s = sessions.back();
        visit.address = s.info.address;
        visit.deviceType = s.info.device;
        visit.firmware = s.info.firmware;
        visit.line.baud = s.info.baudrate;
        visit.line.parity = s.info.parity == 'E'   ? SerialParity::Even
                            : s.info.parity == 'O' ? SerialParity::Odd
                                                   : SerialParity::None;
        visit.line.stopBits = s.info.stopBits == 2 ? SerialStopBits::Two : SerialStopBits::One;
        // The ring may have dropped the session's start. With the ring's first sequence at 500, a
        // session from 300 begins at index 0 and one from 620 at index 120.
        const std::uint64_t first = std::max(s.firstSample, ring.firstSequence());
        for (std::size_t i = first - ring.firstSequence(); i < ring.size(); ++i)
            visit.samples.push_back(ring.sample(i));
        // Earlier sessions' events are left out by sequence: with the log starting at 10 and the
        // session at 12, indexes 0 and 1 are skipped.
        for (std::size_t i = 0; i < log.events.size(); ++i)
            if (log.firstSequence + i >= s.firstEvent)
                visit.events.push_back(log.events[i]);
        return !visit.samples.empty();
    });
}

// The form's ballast's settings as its cells hold them now.
Backup::DeviceValues cellSettings()
{
    Backup::DeviceValues values;
    for (const Backup::StoredSetting &setting : Backup::Settings()) {
        std::uint16_t value = 0;
        // A cell that gives no value still takes its place, so an index here stays the setting's
        // index in the catalog.
        values.push_back(setting.cell->GetValue(value) ? std::optional(value) : std::nullopt);
    }
    return values;
}

} // namespace

ReportJob::ReportJob(DeviceSession &session, Request request)
    : mSession(session)
    , mRequest(std::move(request))
    , mThread([this](std::stop_token stop) { run(stop); })
{}

ReportJob::~ReportJob()
{
    // The waiting is done by mThread's destructor, which joins. As the last member it is destroyed
    // first, so run() never outlives the fields it uses.
    mThread.request_stop();
}

ReportJob::Progress ReportJob::progress() const
{
    const std::lock_guard lock(mLock);
    return mProgress;
}

std::shared_ptr<const Report::Report> ReportJob::report() const
{
    const std::lock_guard lock(mLock);
    return mReport;
}

void ReportJob::publish(Phase phase, int done, int total, QString error)
{
    const std::lock_guard lock(mLock);
    mProgress = {phase, done, total, std::move(error)};
}

bool ReportJob::gatherFormBallast(Report::Report &report)
{
    Report::VisitRecord visit;
    if (!copyLatestSession(mSession.recorder, visit)) {
        publish(Phase::Failed, 0, 0,
                Text::tr("Нет записи посещения: подключитесь к аппарату, и запись начнётся."));
        return false;
    }
    visit.settingsNow = cellSettings();
    // Points into mRequest, which is const and lives as long as the job.
    visit.before = mRequest.before ? &*mRequest.before : nullptr;
    report.ballasts.push_back(Report::fromVisit(std::move(visit)));
    return true;
}

bool ReportJob::gatherReactor(Report::Report &report, std::stop_token stop)
{
    const int total = static_cast<int>(mRequest.addresses.size());
    publish(Phase::Reading, 0, total);
    const LineSettings line = mSession.endpoint().line();
    for (int i = 0; i < total; ++i) {
        // One address per call, so that progress moves and a stop is noticed after each ballast.
        const Report::LineRead read =
            Report::readBallasts(mSession.VexoModbus, {mRequest.addresses[std::size_t(i)]}, stop);
        // Tested before the error, so a read cut short by a stop ends as Stopped and not as
        // Failed.
        if (read.stopped || stop.stop_requested()) {
            publish(Phase::Stopped, i, total);
            return false;
        }
        if (!read.error.empty()) {
            publish(Phase::Failed, i, total, Text::tr("Порт закрыт: подключитесь к линии."));
            return false;
        }
        report.ballasts.push_back(Report::fromSnapshot(read.ballasts.front(), line));
        publish(Phase::Reading, i + 1, total);
    }
    return true;
}

void ReportJob::run(std::stop_token stop)
{
    auto report = std::make_shared<Report::Report>();
    report->visit = mRequest.visit;
    report->reactor = mRequest.reactor;
    report->summaryOnly = mRequest.summaryOnly;
    const bool gathered =
        mRequest.reactor ? gatherReactor(*report, stop) : gatherFormBallast(*report);
    if (!gathered)
        return;
    for (Report::BallastReport &b : report->ballasts)
        if (const auto name = mRequest.names.find(b.address); name != mRequest.names.end())
            b.name = name->second;
    if (!mRequest.pdfPath.isEmpty()) {
        const int total = static_cast<int>(report->ballasts.size());
        publish(Phase::Pages, 0, total);
        const QString error =
            Report::writeReportPdf(*report, mRequest.pdfPath, [&](int done, int all) {
                publish(Phase::Pages, done, all);
                return !stop.stop_requested();
            });
        // A stop makes the page callback return false; it is tested before the error text so that
        // it isn't shown as a failure.
        if (stop.stop_requested()) {
            publish(Phase::Stopped, 0, total);
            return;
        }
        if (!error.isEmpty()) {
            publish(Phase::Failed, 0, total, error);
            return;
        }
    }
    // Report and phase change under one lock: whoever sees Done in progress() gets the report from
    // report().
    const std::lock_guard lock(mLock);
    mReport = std::move(report);
    mProgress.phase = Phase::Done;
}

} // namespace Project2
