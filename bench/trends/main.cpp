// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Chart redraws of the trends window, offscreen, on an 8-hour ring: the live 5-minute view and
// the whole ring. The same thinned data is drawn once more with Qt Charts, the other charting
// library Debian packages, for the choice between the two. Rows for bench/run ("trends").
//   QT_QPA_PLATFORM=offscreen vexo-bench-trends [--quick]
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "bench/trends/SyntheticRing.h"
#include "record/CsvFormat.h"
#include "record/Thinning.h"
#include "ui/trends/RecordingLoader.h"
#include "ui/trends/TrendPlot.h"
#include "ui/trends/TrendSeries.h"
#include "ui/trends/TrendsWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>

namespace Project2::Bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int Width = 1200;
constexpr int Height = 800;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The trends window's stacked plots rebuilt with Qt Charts: one chart per group, same series.
class QtChartsStack : public QWidget
{
public:
    QtChartsStack()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const Trends::PlotGroup &group : Trends::plotGroups()) {
            auto *chart = new QChart;
            chart->legend()->setVisible(true);
            chart->setMargins(QMargins(2, 2, 2, 2));
            auto *x = new QDateTimeAxis;
            x->setFormat(QStringLiteral("HH:mm:ss"));
            auto *y = new QValueAxis;
            y->setTitleText(group.axisLabel);
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            for (const Trends::DrawnSeries &drawn : group.series) {
                auto *line = new QLineSeries;
                line->setName(drawn.name);
                line->setColor(drawn.colour);
                chart->addSeries(line);
                line->attachAxis(x);
                line->attachAxis(y);
                mSeries.push_back({line, drawn, x, y});
            }
            auto *view = new QChartView(chart, this);
            layout->addWidget(view);
        }
        resize(Width, Height);
    }

    void redraw(const Record::Recorder &recorder, std::int64_t from, std::int64_t to)
    {
        recorder.read([&](const Record::SampleRing &ring, const auto &, const auto &) {
            for (Entry &e : mSeries) {
                const auto points = Record::thin(ring, Record::index(e.drawn.series), from, to,
                                                 Width - 80, e.drawn.scale);
                QList<QPointF> list;
                list.reserve(static_cast<qsizetype>(points.size()));
                double low = 1e300, high = -1e300;
                for (const Record::Point &p : points)
                    if (!std::isnan(p.y)) { // Qt Charts has no gaps: leave them out
                        list.append(QPointF(p.x * 1000, p.y));
                        low = std::min(low, p.y);
                        high = std::max(high, p.y);
                    }
                e.line->replace(list);
                e.x->setRange(QDateTime::fromMSecsSinceEpoch(from),
                              QDateTime::fromMSecsSinceEpoch(to));
                if (low <= high)
                    e.y->setRange(low - 1, high + 1);
            }
        });
    }

private:
    struct Entry
    {
        QLineSeries *line;
        Trends::DrawnSeries drawn;
        QDateTimeAxis *x;
        QValueAxis *y;
    };
    std::vector<Entry> mSeries;
};

// A redraw as the window does it on its timer after a new sample: the data thinned again for the
// range, handed to the charts, and the widget painted (grab() paints it offscreen).
// Medians of the wall time and of the UI thread's processor time. On a machine that others
// load, the wall time includes waiting for a core; the processor time is what the redraw costs,
// and it is what the target is judged on.
struct Medians
{
    double wallMs;
    double cpuMs;
};

Medians measure(int repetitions, Record::Recorder &recorder,
                const std::function<void(std::int64_t, std::int64_t)> &redraw, QWidget &widget,
                bool live)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < repetitions; ++i) {
        const auto [first, last] =
            recorder.read([](const Record::SampleRing &ring, const auto &, const auto &) {
                return std::pair{ring.timeMs(0), ring.timeMs(ring.size() - 1)};
            });
        const std::int64_t to = last + i; // a new moment each time: nothing cached
        const std::int64_t from = live ? to - Trends::TrendsWindow::LiveSpanMs : first;
        const double cpu = threadCpuMs();
        const auto start = Clock::now();
        redraw(from, to);
        (void)widget.grab();
        walls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpus.push_back(threadCpuMs() - cpu);
    }
    return {median(walls), median(cpus)};
}

// The same 8 hours as a file, opened as the window opens one: read on the loader's thread while
// the window's thread waits for events, then the replay window built and drawn on the window's
// thread.
void openingRow(const Record::Recorder &recorder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("8h.csv"));
    std::string error;
    if (!Record::Csv::writeRecording(QFile::encodeName(path).toStdString(), recorder,
                                     std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), error)) {
        printRow({"trends", "opening an 8-h recording", "-", error, "-", "-", "MISSED"});
        return;
    }
    const double megabytes = static_cast<double>(QFileInfo(path).size()) / 1e6;
    const auto start = Clock::now();
    const double cpu = threadCpuMs();
    Trends::RecordingLoader loader(path);
    bool done = false;
    QObject::connect(&loader, &Trends::RecordingLoader::finished, [&] { done = true; });
    while (!done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double readMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double waitingCpuMs = threadCpuMs() - cpu;
    Trends::RecordingLoader::Result read = loader.takeResult();
    const auto shown = Clock::now();
    Trends::TrendsWindow replay(std::move(read.recorder), QStringLiteral("8h.csv"));
    replay.resize(Width, Height);
    replay.show();
    replay.plot()->replot(QCustomPlot::rpImmediateRefresh);
    (void)replay.grab();
    const double showMs = std::chrono::duration<double, std::milli>(Clock::now() - shown).count();
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", megabytes);
    printRow(
        {"trends",
         std::string("opening an 8-h recording (") + size + "): read on the loader's thread, wall",
         formatMs(readMs),
         "window's thread meanwhile " + formatMs(waitingCpuMs) +
             " CPU; then the replay window built and drawn " + formatMs(showMs),
         "-", "-", "-"});
}

int run(bool quick)
{
    Record::Recorder recorder;
    fillEightHours(recorder);
    const int repetitions = quick ? 5 : 40;
    openingRow(recorder); // first, while no other window has work for the event loop

    Trends::TrendsWindow window(recorder);
    window.resize(Width, Height);
    window.setFollowLive(false);
    window.show();
    QApplication::processEvents();
    Trends::TrendPlot &plot = *window.plot();
    const auto ourRedraw = [&](std::int64_t from, std::int64_t to) {
        plot.redraw(recorder, from, to);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    };
    QtChartsStack charts;
    charts.show();
    QApplication::processEvents();
    const auto theirRedraw = [&](std::int64_t from, std::int64_t to) {
        charts.redraw(recorder, from, to);
    };

    struct Case
    {
        const char *name;
        bool live;
        double target;
    };
    for (const Case c : {Case{"live 5-min view", true, 10}, Case{"full 8-h view", false, 50}}) {
        const Medians ours = measure(repetitions, recorder, ourRedraw, plot, c.live);
        const Medians theirs = measure(repetitions, recorder, theirRedraw, charts, c.live);
        printRow({"trends",
                  std::string("redraw, ") + c.name + ", 7 series + state band, " +
                      std::to_string(Width) + "x" + std::to_string(Height) +
                      " offscreen, QCustomPlot 2.1, median of " + std::to_string(repetitions) +
                      ", UI-thread CPU (wall)",
                  formatMs(ours.cpuMs) + " (" + formatMs(ours.wallMs) + ")",
                  "Qt Charts 6.4, same data: " + formatMs(theirs.cpuMs) + " (" +
                      formatMs(theirs.wallMs) + ")",
                  formatRatio(ours.cpuMs / theirs.cpuMs), "<= " + formatMs(c.target),
                  verdict(ours.cpuMs <= c.target)});
    }
    return 0;
}

} // namespace
} // namespace Project2::Bench

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    return Project2::Bench::run(quick);
}
