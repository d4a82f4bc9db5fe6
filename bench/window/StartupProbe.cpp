// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/window/StartupProbe.h"

#include "bench/window/EventTiming.h"
#include "tests/support/ChildRun.h"
#include "ui/MyForm.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace Project2::Bench {

namespace {

// Measures start-up across two processes. measureStartup() notes the steady clock and runs a
// child, whose runStartupProbe() shows the window and, when the first queued call to it has
// finished, prints that moment in nanoseconds after this marker. The parent finds the marker in
// the child's output and subtracts.
constexpr const char *ProbeLine = "first-refresh-ns ";

long long steadyNs(EventTiming::Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

} // namespace

int runStartupProbe(int argc, char **argv)
{
    EventTiming app(argc, argv);
    MyForm window;
    app.watch(&window);
    bool told = false;
    app.onPassEnd([&](EventTiming::Clock::time_point end) {
        if (told)
            return;
        // Passes that end before the queued quit is handled return at this flag and print nothing.
        told = true;
        std::printf("%s%lld\n", ProbeLine, steadyNs(end));
        std::fflush(stdout);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    window.show();
    return QApplication::exec();
}

std::vector<double> measureStartup(const std::string &program, int runs, std::string &error)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = EventTiming::Clock::now();
        const Test::ChildResult run =
            Test::runChild({program, StartupProbeOption}, std::chrono::seconds(60));
        const auto at = run.output.find(ProbeLine);
        if (run.status != 0 || at == std::string::npos) {
            // The first failure ends the series: the samples so far are returned, and the text in
            // error is what marks the failure.
            error = "start-up probe status " + std::to_string(run.status) + ": " +
                    run.output.substr(0, 300);
            return ms;
        }
        const long long end = std::stoll(run.output.substr(at + std::string(ProbeLine).size()));
        ms.push_back(static_cast<double>(end - steadyNs(start)) / 1e6);
    }
    return ms;
}

} // namespace Project2::Bench
