// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "report/BallastReport.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Project2 {

class DeviceSession;

// A visit report made off the UI thread: the form's ballast from the session's recording and
// its cells, or every ballast of a reactor read in turn through the session's line between the
// form's own requests; then, if asked, the PDF. The window reads progress() on a timer.
class ReportJob
{
public:
    struct Request
    {
        Report::VisitInfo visit;
        bool reactor = false;
        bool summaryOnly = false;
        std::vector<int> addresses;                 // of a reactor
        std::map<int, std::string> names;           // a ballast's name on the site, by address
        std::optional<Backup::SettingsFile> before; // the form's ballast's settings before
        QString pdfPath;                            // empty: gather only (for the print preview)
    };

    enum class Phase { Reading, Pages, Done, Failed, Stopped };
    struct Progress
    {
        Phase phase = Phase::Reading;
        int done = 0;
        int total = 0;
        QString error; // Failed: why, in the window's words
    };

    ReportJob(DeviceSession &session, Request request);
    ~ReportJob(); // stops the job and waits for it
    ReportJob(const ReportJob &) = delete;
    ReportJob &operator=(const ReportJob &) = delete;

    Progress progress() const;
    // The report gathered, once the job is Done.
    std::shared_ptr<const Report::Report> report() const;
    void stop() { mThread.request_stop(); }

private:
    void run(std::stop_token stop);
    bool gatherFormBallast(Report::Report &report);
    bool gatherReactor(Report::Report &report, std::stop_token stop);
    void publish(Phase phase, int done, int total, QString error = {});

    DeviceSession &mSession;
    const Request mRequest;
    mutable std::mutex mLock; // guards what progress() and report() copy
    Progress mProgress;
    std::shared_ptr<const Report::Report> mReport;
    std::jthread mThread; // last: it starts once everything above is in place
};

} // namespace Project2
