// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trends window on the real window against the simulator: a lamp switched off and on from
// the window, a mains dip and a flag are in the charts' data, the state band and the event log in
// order; a click on a log line puts the cursor there; the view exports as PNG and SVG; a saved
// recording opens again as the same chart; the autosave is written as the session goes.
#include "ui/trends/TrendsWindow.h"
#include "record/CsvFormat.h"
#include "record/CsvReader.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/tools/BallastNames.h"
#include "ui/trends/EventLogModel.h"
#include "ui/trends/TrendPlot.h"
#include "ui/trends/TrendSeries.h"
#include "ui/widgets/PictureButton.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Record::S;

// A plot's height: the mains' few volts of noise keep the plot's least span and sit in its
// middle; a real dip still fills the plot.
TEST(TrendAxis, NoiseKeepsTheLeastSpanAndADipStillFillsThePlot)
{
    const double mains = Trends::plotGroups().front().minimumSpan;
    const auto [noiseFrom, noiseTo] = Trends::axisRange(228, 232, mains);
    EXPECT_DOUBLE_EQ(noiseTo - noiseFrom, mains);
    EXPECT_DOUBLE_EQ((noiseFrom + noiseTo) / 2, 230);
    const auto [dipFrom, dipTo] = Trends::axisRange(150, 232, mains);
    EXPECT_LT(dipFrom, 150);
    EXPECT_GT(dipTo, 232);
    EXPECT_LT(dipTo - dipFrom, 100);
}

// Every line of the event log, a run's states beneath its own line.
QStringList allLines(const QAbstractItemModel *model)
{
    QStringList lines;
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex top = model->index(i, 0);
        lines << top.data().toString();
        for (int c = 0; c < model->rowCount(top); ++c)
            lines << model->index(c, 0, top).data().toString();
    }
    return lines;
}

// The first line, top-level or beneath one, that contains `text`.
QModelIndex lineIndex(const QAbstractItemModel *model, const QString &text)
{
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex top = model->index(i, 0);
        if (top.data().toString().contains(text))
            return top;
        for (int c = 0; c < model->rowCount(top); ++c)
            if (model->index(c, 0, top).data().toString().contains(text))
                return model->index(c, 0, top);
    }
    return {};
}

class TrendsWindowTest : public WindowWithSim
{
protected:
    TrendsWindowTest()
        : WindowWithSim({"--speed", "10", "--name", "VEXO-SIM", "--firmware", "sim 1.0"})
    {}

    // Walks from the newest sample to the oldest and skips those that are not Ok, so a gap at the
    // end does not hide the last real reading. 0xFFFF means that there is none yet. It matches no
    // state code used here, but it has every bit set, so a flag test makes sense only after a good
    // sample has been seen.
    std::uint16_t lastValue(S series)
    {
        return window->recorder.read(
            [&](const Record::SampleRing &ring, const auto &, const auto &) {
                // The test comes before the decrement, so the unsigned index runs from size - 1
                // down to 0 (2, 1, 0 for three samples) and an empty ring skips the loop.
                for (std::size_t i = ring.size(); i-- > 0;)
                    if (ring.status(i) == Record::SampleStatus::Ok)
                        return ring.raw(Record::index(series), i);
                return std::uint16_t{0xFFFF};
            });
    }
    bool stateIs(std::uint16_t code) { return lastValue(S::SystemState) == code; }

    QStringList logLines(Trends::TrendsWindow *trends)
    {
        return allLines(trends->eventLog()->model());
    }
    // Index of the first line at or after `from` that contains `text`; -1 when none.
    static int lineWith(const QStringList &lines, const QString &text, int from = 0)
    {
        for (int i = std::max(from, 0); i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }
};

TEST_F(TrendsWindowTest, ALampStartIsInTheChartTheBandAndTheLogInOrder)
{
    ASSERT_EQ(sim.command("jitter off"), "ok"); // values to compare exactly
    connectToSim();
    Trends::TrendsWindow *trends = window->showTrends();
    ASSERT_TRUE(trends->followsLive());
    auto *onOff = control<PictureButton>("butOnOffOnline");

    ASSERT_TRUE(pumpUntil([&] { return stateIs(7) && onOff->imageIndex() == 1; }, 20s));
    QTest::mouseClick(onOff, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stateIs(1) && onOff->imageIndex() == 0; }, 10s));
    QTest::mouseClick(onOff, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stateIs(7); }, 20s));
    sim.command("set 30001 150");
    ASSERT_TRUE(pumpUntil([&] { return stateIs(0); }, 10s));
    sim.command("release 30001");
    sim.command("flag 10 on");
    ASSERT_TRUE(pumpUntil([&] { return lastValue(S::ErrorsFlags) & (1u << 10); }, 10s));
    ASSERT_TRUE(pumpUntil([&] { return stateIs(7); }, 20s));

    // The log, in order, as the window words it.
    ASSERT_TRUE(pumpUntil([&] { return lineWith(logLines(trends), "OVERHEAT") >= 0; }));
    const QStringList lines = logLines(trends);
    const int off = lineWith(lines, "Запись 40001: 1 → 0");
    const int stopped = lineWith(lines, "Состояние: Выключено", off);
    const int on = lineWith(lines, "Запись 40001: 0 → 1", stopped);
    const int heating = lineWith(lines, "Состояние: Прогрев электродов лампы", on);
    const int running = lineWith(lines, "Состояние: Работа лампы", heating);
    const int dip = lineWith(lines, "Состояние: Ожидание установления напряжения сети", running);
    const int lowMains = lineWith(lines, "Флаг ACU_MIN установлен", running);
    const int overheat = lineWith(lines, "Флаг OVERHEAT установлен", dip);
    for (const int at : {off, stopped, on, heating, running, dip, lowMains, overheat})
        EXPECT_GE(at, 0) << lines.join('\n').toStdString();
    EXPECT_THAT(lines.front().toStdString(), testing::HasSubstr("Соединение открыто"));

    // The start is one line, opened to show its states; a click on the heating line puts the
    // cursor there; the reading tells that state.
    QTreeView *log = trends->eventLog();
    const QModelIndex item =
        lineIndex(log->model(), QStringLiteral("Состояние: Прогрев электродов лампы"));
    ASSERT_TRUE(item.parent().isValid());
    EXPECT_THAT(item.parent().data().toString().toStdString(),
                testing::HasSubstr("Пуск лампы за "));
    trends->show();
    log->expand(item.parent());
    log->scrollTo(item);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, log->visualRect(item).center());
    ASSERT_TRUE(trends->plot()->cursorAt());
    EXPECT_EQ(*trends->plot()->cursorAt(), item.data(Qt::UserRole).toLongLong());
    EXPECT_THAT(trends->cursorReading().toStdString(),
                testing::HasSubstr("Состояние: Прогрев электродов лампы"));
    EXPECT_THAT(trends->cursorReading().toStdString(), testing::HasSubstr("Напряжение сети 230 В"));

    // The picture for the documentation, when asked for: at the size it opened with.
    if (const QByteArray out = qgetenv("VEXO_SCREENSHOT_DIR"); !out.isEmpty()) {
        trends->plot()->replot(QCustomPlot::rpImmediateRefresh);
        trends->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/event-log.png"));
    }

    // The chart of the live view holds the dip's voltage (thinned, never averaged away).
    trends->setFollowLive(true);
    trends->refresh();
    QCPGraph *voltage = trends->plot()->graph(0);
    bool sawDip = false;
    for (auto it = voltage->data()->constBegin(); it != voltage->data()->constEnd(); ++it)
        sawDip |= it->value == 150;
    EXPECT_TRUE(sawDip);

    // A wheel turn leaves the live view; «Live» brings it back.
    QWheelEvent wheel(QPointF(400, 200), trends->plot()->mapToGlobal(QPointF(400, 200)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(trends->plot(), &wheel);
    EXPECT_FALSE(trends->followsLive());
    trends->findChild<QPushButton *>()->click(); // the first button is «Live»
    EXPECT_TRUE(trends->followsLive());

    // Images of the view.
    const QString png = QString::fromStdString(sim.directory()) + "/trends.png";
    const QString svg = QString::fromStdString(sim.directory()) + "/trends.svg";
    ASSERT_TRUE(trends->plot()->exportPng(png, 1000, 700));
    ASSERT_TRUE(trends->plot()->exportSvg(svg, 1000, 700));
    EXPECT_FALSE(QImage(png).isNull());
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svgFile.readAll().contains("<svg"));

    // The README's picture, when asked for: the window with the cursor on the heating.
    if (const QByteArray shot = qgetenv("VEXO_TRENDS_SCREENSHOT"); !shot.isEmpty()) {
        trends->resize(1400, 860);
        trends->setFollowLive(false);
        const auto [first, last] =
            window->recorder.read([](const Record::SampleRing &ring, const auto &, const auto &) {
                return std::pair{ring.timeMs(0), ring.timeMs(ring.size() - 1)};
            });
        trends->showRange(first - 300, last + 300);
        trends->placeCursor(item.data(Qt::UserRole).toLongLong());
        trends->plot()->replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_TRUE(trends->grab().save(QString::fromLocal8Bit(shot)));
    }

    // The recording of this run opens again as the same chart and log.
    const QString saved = QString::fromStdString(sim.directory()) + "/run.csv";
    const auto [samples, events] =
        window->recorder.read([](const Record::SampleRing &ring, const auto &log, const auto &) {
            return std::pair{ring.size(), log.events.size()};
        });
    ASSERT_TRUE(window->saveRecording(saved));
    window->openRecording(saved);
    ASSERT_TRUE(pumpUntil([&] { return window->replayWindows().size() == 1; }, 20s));
    Trends::TrendsWindow *replay = window->replayWindows().back();
    EXPECT_FALSE(replay->followsLive());
    EXPECT_GE(replay->recorder().read(
                  [](const auto &ring, const auto &, const auto &) { return ring.size(); }),
              samples);
    EXPECT_GE(static_cast<std::size_t>(allLines(replay->eventLog()->model()).size()), events);
    EXPECT_EQ(lineIndex(replay->eventLog()->model(),
                        QStringLiteral("Состояние: Прогрев электродов лампы"))
                  .data(),
              item.data());
    // What the replay's charts are drawn from is what the live ones were: sample by sample.
    const auto rows = [](const Record::Recorder &recorder, std::size_t count) {
        return recorder.read([&](const Record::SampleRing &ring, const auto &, const auto &) {
            std::vector<std::pair<std::int64_t, Record::Sample>> out;
            for (std::size_t i = 0; i < std::min(count, ring.size()); ++i) {
                Record::Sample s = ring.sample(i);
                if (s.status != Record::SampleStatus::Ok)
                    s.values = {}; // a gap's values are not written
                out.emplace_back(s.wallMs, s);
            }
            return out;
        });
    };
    const auto live = rows(window->recorder, samples);
    const auto replayed = rows(replay->recorder(), samples);
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i].first, live[i].first) << "sample " << i;
        EXPECT_EQ(replayed[i].second.status, live[i].second.status) << "sample " << i;
        EXPECT_EQ(replayed[i].second.values, live[i].second.values) << "sample " << i;
    }
}

// The live window names its ballast as the engineer named it in the overview, and follows a new
// name given while it records.
TEST_F(TrendsWindowTest, TheTitleNamesTheBallastAsTheOverviewDoes)
{
    BallastNames(sim.path()).setName(100, QStringLiteral("Реактор 2, лампа 7"));
    connectToSim();
    Trends::TrendsWindow *trends = window->showTrends();
    ASSERT_TRUE(pumpUntil([&] {
        return trends->windowTitle() == "Тренды — адрес 100 «Реактор 2, лампа 7», VEXO-SIM";
    })) << trends->windowTitle().toStdString();
    window->session().setBallastNames(sim.path(), {{100, "Реактор 2, лампа 8"}});
    EXPECT_TRUE(pumpUntil([&] {
        return trends->windowTitle() == "Тренды — адрес 100 «Реактор 2, лампа 8», VEXO-SIM";
    })) << trends->windowTitle().toStdString();
}

TEST_F(TrendsWindowTest, TheSessionIsAutosavedAsItGoes)
{
    ASSERT_TRUE(window->autosaveOn()) << "autosave is on unless the user turned it off";
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return !window->autosaveWorker()->currentFile().empty(); }, 10s));
    const std::string file = window->autosaveWorker()->currentFile().string();
    // rfind from position 0 can match only at the very start, so this is a prefix test: 0 means
    // that the file lies under the autosave directory, and anything else is npos.
    EXPECT_EQ(file.rfind(QFile::encodeName(MyForm::autosaveDirectory()).toStdString(), 0), 0u);
    // The file is read while the session is still running, so what has been written so far must
    // already parse as a recording.
    const auto read = Record::Csv::readRecordingFile(file);
    ASSERT_EQ(read.refusal, Record::Csv::Refusal::None);
    EXPECT_FALSE(read.recording.samples.empty());
    EXPECT_EQ(read.recording.info.port, sim.path());
}

// Declared ahead of its definition because the test of the failing autosave uses it first.
QAction *menuItem(QWidget *window, const char *menu, const QString &text);

// The trends window without a ballast, on a recorder of the test's own.
class TrendsWindowAlone : public testing::Test
{
protected:
    // The second number is the event capacity, small enough for a test to overflow. The recorder
    // stands before the window because members are built in order and destroyed in reverse, so it
    // outlives the window that refers to it.
    Record::Recorder recorder{100, 5};
    Trends::TrendsWindow trends{recorder};

    QStringList logLines() const { return allLines(trends.eventLog()->model()); }
    void note(int n)
    {
        recorder.addEvent(Record::EventKind::Note, 0, {}, {}, "note " + std::to_string(n));
    }
};

TEST_F(TrendsWindowAlone, HidingEverySeriesOfAPlotTakesItOutOfTheStackAndShowingBringsItBack)
{
    trends.resize(1200, 800);
    trends.show();
    Trends::TrendPlot *plot = trends.plot();
    // Layout sizes are settled by a replot. A queued one would wait for the event loop, and the
    // height read below would be out of date.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const auto &groups = Trends::plotGroups();
    const std::size_t last = groups.size() - 1;
    // A grid layout counts its cells, filled or empty, so a count that drops by one shows that the
    // row was closed up and not just left blank.
    const int stacked = plot->plotLayout()->elementCount();
    ASSERT_EQ(stacked, static_cast<int>(groups.size()) + 1) << "the band and one plot a group";
    const int heightBefore = plot->groupRect(1)->outerRect().height();

    // «Ряды»: the first group's series are the menu's first items.
    QMenu *menu = trends.findChild<QToolButton *>()->menu();
    const QList<QAction *> items = menu->actions();
    for (std::size_t s = 0; s < groups[0].series.size(); ++s)
        items[static_cast<int>(s)]->setChecked(false);
    plot->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(plot->plotLayout()->elementCount(), stacked - 1);
    EXPECT_FALSE(plot->groupRect(0)->visible());
    // Row 0 is the band, so row 1 is the topmost plot: the second group has moved up into the
    // first one's place.
    EXPECT_EQ(plot->plotLayout()->element(1, 0), plot->groupRect(1));
    EXPECT_GT(plot->groupRect(1)->outerRect().height(), heightBefore);

    // The lowest plot gone, the one above it carries the clock.
    for (std::size_t s = 0; s < groups[last].series.size(); ++s)
        items[items.size() - 1 - static_cast<int>(s)]->setChecked(false);
    EXPECT_EQ(plot->plotLayout()->elementCount(), stacked - 2);
    // Label visibility is a setting of the axis, not a result of layout, so it can be read without
    // another replot.
    EXPECT_TRUE(plot->groupRect(last - 1)->axis(QCPAxis::atBottom)->tickLabels());

    // One series back: its plot returns in its place.
    items[0]->setChecked(true);
    items[items.size() - 1]->setChecked(true);
    plot->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(plot->plotLayout()->elementCount(), stacked);
    EXPECT_EQ(plot->plotLayout()->element(1, 0), plot->groupRect(0));
    EXPECT_TRUE(plot->groupRect(0)->visible());
    EXPECT_TRUE(plot->groupRect(last)->axis(QCPAxis::atBottom)->tickLabels());
    EXPECT_FALSE(plot->groupRect(last - 1)->axis(QCPAxis::atBottom)->tickLabels());
    EXPECT_EQ(plot->groupRect(1)->outerRect().height(), heightBefore);
}

// The log lists what the recorder keeps: its event capacity, the oldest dropped first.
TEST_F(TrendsWindowAlone, TheEventLogHoldsWhatTheRecorderKeepsDroppingTheOldest)
{
    for (int n = 0; n < 8; ++n)
        note(n);
    // This test runs no event loop, so refresh() is what brings the notes into the log. Of notes 0
    // to 7, the first three no longer fit into five places.
    trends.refresh();
    QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.front().endsWith("note 3")) << lines.front().toStdString();
    EXPECT_TRUE(lines.back().endsWith("note 7")) << lines.back().toStdString();

    // Two more notes push out 3 and 4. The row count stays at five while the contents shift, so
    // the log cannot rely on the count to notice a change.
    note(8);
    note(9);
    trends.refresh();
    lines = logLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.front().endsWith("note 5")) << lines.front().toStdString();

    // After a clear the log must drop its old rows and not append the new note to them.
    recorder.clear();
    note(10);
    trends.refresh();
    lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().endsWith("note 10")) << lines.front().toStdString();
}

// A lamp start's states are one line with the states beneath; a switch-off is a run of its own;
// faults stand out; a run whose first states the recorder dropped keeps the rest.
TEST_F(TrendsWindowAlone, AStartIsOneLineAndFaultsStandOut)
{
    Record::Recorder log{100, 1000};
    Trends::TrendsWindow view{log};
    const auto state = [&](int from, int to) {
        log.addEvent(Record::EventKind::State, 0, from, to);
    };
    log.addEvent(Record::EventKind::Connected, 100, {}, {}, "/dev/ttyUSB0");
    state(7, 15);
    state(15, 1);
    for (const auto &[from, to] :
         {std::pair{1, 2}, {2, 3}, {3, 14}, {14, 4}, {4, 5}, {5, 6}, {6, 7}})
        state(from, to);
    log.addEvent(Record::EventKind::FlagSet, 10);
    state(7, 9);
    log.addEvent(Record::EventKind::Note, 0, {}, {}, "note");
    view.refresh();

    const QAbstractItemModel *model = view.eventLog()->model();
    ASSERT_EQ(model->rowCount(), 6) << allLines(model).join('\n').toStdString();
    const auto line = [&](int row) { return model->index(row, 0).data().toString(); };
    EXPECT_THAT(line(1).toStdString(),
                testing::HasSubstr(" с: Выключение реле в цепи лампы → Выключено"));
    EXPECT_THAT(line(1).toStdString(), testing::HasSubstr("Смена состояний за "));
    EXPECT_THAT(line(2).toStdString(),
                testing::HasSubstr(" с: Ожидание паузы перед запуском → … → Работа лампы"));
    EXPECT_THAT(line(2).toStdString(), testing::HasSubstr("Пуск лампы за "));
    const QModelIndex start = model->index(2, 0);
    ASSERT_EQ(model->rowCount(start), 7);
    EXPECT_THAT(model->index(3, 0, start).data().toString().toStdString(),
                testing::HasSubstr("Состояние: Прогрев электродов лампы"));
    EXPECT_EQ(model->index(3, 0, start).parent(), start);
    EXPECT_EQ(model->rowCount(model->index(3, 0)), 0);

    const int fault = Trends::EventLogModel::FaultRole;
    const bool faults[] = {false, false, false, true, true, false};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(line(row).toStdString());
        EXPECT_EQ(model->index(row, 0).data(fault).toBool(), faults[row]);
        EXPECT_EQ(model->index(row, 0).data(Qt::BackgroundRole).isValid(), faults[row]);
        EXPECT_EQ(model->index(row, 0).data(Qt::ToolTipRole), model->index(row, 0).data());
    }
    using K = Record::EventKind;
    const auto isFault = [](K kind, std::optional<std::int32_t> value) {
        return Trends::EventLogModel::isFault({0, 0, kind, 0, {}, value, {}});
    };
    EXPECT_TRUE(isFault(K::LinkLost, {}));
    EXPECT_TRUE(isFault(K::CapturedSet, {}));
    EXPECT_TRUE(isFault(K::Save, 0));
    EXPECT_FALSE(isFault(K::Save, 1));
    EXPECT_FALSE(isFault(K::LinkBack, {}));
    EXPECT_FALSE(isFault(K::FlagCleared, {}));
    EXPECT_TRUE(isFault(K::State, 8));

    // The fixture's recorder keeps five events: a start's first states drop out of its run.
    for (int to = 2; to <= 5; ++to)
        recorder.addEvent(Record::EventKind::State, 0, to - 1, to);
    trends.refresh();
    const QAbstractItemModel *small = trends.eventLog()->model();
    ASSERT_EQ(small->rowCount(), 1);
    EXPECT_EQ(small->rowCount(small->index(0, 0)), 4);
    recorder.addEvent(Record::EventKind::State, 0, 5, 6);
    recorder.addEvent(Record::EventKind::State, 0, 6, 7);
    trends.refresh();
    ASSERT_EQ(small->rowCount(), 1);
    ASSERT_EQ(small->rowCount(small->index(0, 0)), 5);
    EXPECT_THAT(small->index(0, 0, small->index(0, 0)).data().toString().toStdString(),
                testing::HasSubstr("Подготовка к запуску лампы"));
    EXPECT_THAT(small->index(0, 0).data().toString().toStdString(),
                testing::HasSubstr("→ … → Работа лампы"));
}

// New events are followed while the log shows its last line; scrolled up, it stays put until
// the user comes back down. A long line wraps instead of being cut.
TEST_F(TrendsWindowAlone, TheLogFollowsNewEventsUnlessScrolledUpAndWrapsLongLines)
{
    Record::Recorder log{100, 1000};
    Trends::TrendsWindow view{log};
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto notes = [&](int n) {
        for (int i = 0; i < n; ++i)
            log.addEvent(Record::EventKind::Note, 0, {}, {}, "note " + std::to_string(i));
        view.refresh();
        QApplication::processEvents();
    };
    QScrollBar *bar = view.eventLog()->verticalScrollBar();
    notes(200);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0);
    notes(20);
    EXPECT_EQ(bar->value(), 0);

    bar->setValue(bar->maximum());
    const int before = bar->maximum();
    notes(20);
    EXPECT_GT(bar->maximum(), before);
    EXPECT_EQ(bar->value(), bar->maximum());

    log.addEvent(Record::EventKind::LinkLost, 0, {}, {},
                 "Ошибка чтения Holding регистров: нет ответа от аппарата за отведённое время");
    view.refresh();
    QApplication::processEvents();
    const QAbstractItemModel *model = view.eventLog()->model();
    const QModelIndex lost = model->index(model->rowCount() - 1, 0);
    EXPECT_GT(view.eventLog()->visualRect(lost).height(),
              view.eventLog()->fontMetrics().height() * 3 / 2)
        << "the link-lost line wraps";
}

// A disk that cannot take the recording: the autosave stops and says so, the recording in memory
// goes on, and the next start tries again (the user's choice is still «on»).
TEST_F(TrendsWindowTest, AnAutosaveThatCannotWriteStopsAndSaysSo)
{
    namespace fs = std::filesystem;
    // The directory ends in a slash, so parent_path() strips just that slash and yields the
    // recordings directory itself, not the one above it.
    const fs::path dir = QFile::encodeName(MyForm::autosaveDirectory()).toStdString();
    const fs::path blocker = dir.parent_path(); // ".../recordings", without the slash
    fs::remove_all(blocker);
    fs::create_directories(blocker.parent_path());
    // A regular file in the directory's place makes creating the directory fail whatever rights
    // the user running the test has. The temporary stream closes at the end of the statement, so
    // the file exists for the check below.
    std::ofstream(blocker) << "a file where the recordings should go";
    ASSERT_TRUE(fs::is_regular_file(blocker));
    // Removes the blocking file however the test ends, including the early return of a failed
    // ASSERT, so that the directory can be created again. The error_code overload keeps the
    // destructor from throwing.
    struct Cleanup
    {
        fs::path path;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } cleanup{blocker};

    // Must be in place before the connection starts the autosave, so that the message is caught
    // when it comes.
    MessageBoxCatcher boxes;
    connectToSim();
    const bool told = pumpUntil([&] { return !boxes.seen().empty(); }, 10s);
    ASSERT_TRUE(told);
    EXPECT_EQ(boxes.seen()[0].title, "Автозапись");
    EXPECT_THAT(boxes.seen()[0].text.toStdString(),
                testing::StartsWith("Автозапись остановлена: не удалось создать папку " +
                                    blocker.string()));
    EXPECT_FALSE(window->autosaveOn());
    EXPECT_FALSE(menuItem(window.get(), "menuFile", "&Автозапись")->isChecked());
    const std::size_t before = window->recorder.read(
        [](const Record::SampleRing &ring, const auto &, const auto &) { return ring.size(); });
    EXPECT_TRUE(pumpUntil([&] {
        return window->recorder.read([](const Record::SampleRing &ring, const auto &,
                                        const auto &) { return ring.size(); }) > before + 2;
    }));
    const bool noted = window->recorder.read([](const auto &, const auto &log, const auto &) {
        for (const Record::Event &event : log.events)
            if (event.kind == Record::EventKind::Note &&
                event.text.rfind("Автозапись остановлена", 0) == 0)
                return true;
        return false;
    });
    EXPECT_TRUE(noted) << "the event log keeps the stop";
    MyForm next;
    EXPECT_TRUE(next.autosaveOn());
    // Still one box: samples kept coming and a second window was made, yet the failure is told
    // once.
    EXPECT_EQ(boxes.seen().size(), 1u);
}

// Compares the whole text, including the ampersand that marks the shortcut letter. The menu must
// exist under the given object name, because the lookup result is used at once. An item that is
// not found fails the test and yields null.
QAction *menuItem(QWidget *window, const char *menu, const QString &text)
{
    for (QAction *action : window->findChild<QMenu *>(QString::fromLatin1(menu))->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no item " << text.toStdString() << " in " << menu;
    return nullptr;
}

TEST_F(TrendsWindowTest, TheMenuOpensTrendsAndRemembersTheAutosaveChoice)
{
    QAction *trendsItem = menuItem(window.get(), "menuView", "&Тренды");
    ASSERT_TRUE(trendsItem);
    EXPECT_EQ(trendsItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    trendsItem->trigger();
    // trigger() hands back no pointer, so the window is looked for among the application's
    // top-level widgets by type and visibility.
    const auto trendsShown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<Trends::TrendsWindow *>(w) && w->isVisible())
                return true;
        return false;
    };
    EXPECT_TRUE(pumpUntil(trendsShown));

    QAction *autosaveItem = menuItem(window.get(), "menuFile", "&Автозапись");
    ASSERT_TRUE(autosaveItem);
    EXPECT_TRUE(autosaveItem->isCheckable());
    EXPECT_TRUE(autosaveItem->isChecked());
    autosaveItem->trigger();
    EXPECT_FALSE(window->autosaveOn());
    {
        // The inner scope ends this second window before the first one changes the stored choice
        // again.
        MyForm next; // the next start
        EXPECT_FALSE(next.autosaveOn());
        EXPECT_FALSE(menuItem(&next, "menuFile", "&Автозапись")->isChecked());
    }
    autosaveItem->trigger();
    EXPECT_TRUE(window->autosaveOn());
    EXPECT_TRUE(menuItem(window.get(), "menuFile", "&Открыть запись…"));
    EXPECT_TRUE(menuItem(window.get(), "menuFile", "&Сохранить запись…"));
}

TEST_F(TrendsWindowTest, AFileThatIsNoRecordingIsRefusedWithAMessage)
{
    const QString path = QString::fromStdString(sim.directory()) + "/notes.csv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name,value\na,1\n");
    // Closing flushes the buffered text, so the window reads the complete file.
    file.close();
    MessageBoxCatcher boxes;
    window->openRecording(path);
    ASSERT_TRUE(pumpUntil([&] { return !boxes.seen().empty(); }));
    EXPECT_EQ(boxes.seen()[0].text, "notes.csv — не запись UV VEXO Control.");
    EXPECT_TRUE(window->replayWindows().empty());
}

// A file edited by hand opens up to the line before the one it cannot read, and the message
// names that line and what is wrong with it; a reading the user cancels opens nothing.
TEST_F(TrendsWindowTest, ADamagedRecordingOpensUpToItsBadLineAndACancelledOneNotAtAll)
{
    Record::SessionInfo info;
    info.port = "/dev/ttyUSB0";
    info.address = 7;
    info.device = "VEXO-TEST";
    info.name = "Линия Б";
    info.startWallMs = 1'797'220'800'000; // 2026-12-14T04:00:00Z
    info.startTimeMs = info.startWallMs;
    std::string text = Record::Csv::header(info);
    const auto sample = [&](int i) {
        Record::Sample s;
        s.timeMs = s.wallMs = info.startTimeMs + i * 100;
        s.status = Record::SampleStatus::Ok;
        s.values[Record::index(S::ACVoltage_V)] = 230;
        return Record::Csv::sampleRow(s, info.startTimeMs);
    };
    for (int i = 0; i < 50; ++i)
        text += sample(i);
    const int badLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    text += "2026-12-14T04:00:05.000Z,5000,fine\n";
    for (int i = 51; i < 60; ++i)
        text += sample(i);
    const QString path = QString::fromStdString(sim.directory()) + "/edited.csv";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    MessageBoxCatcher boxes;
    window->openRecording(path);
    ASSERT_TRUE(pumpUntil([&] { return !boxes.seen().empty(); }, 20s));
    ASSERT_EQ(window->replayWindows().size(), 1u);
    EXPECT_EQ(window->replayWindows()[0]->recorder().read(
                  [](const auto &ring, const auto &, const auto &) { return ring.size(); }),
              50u);
    // The window says which ballast the recording came from.
    EXPECT_EQ(window->replayWindows()[0]->windowTitle(),
              "Тренды — edited.csv — адрес 7 «Линия Б», VEXO-TEST");
    EXPECT_EQ(boxes.seen()[0].text,
              QString("edited.csv прочитан до строки %1: неизвестный статус «fine». Показано "
                      "всё, что записано до неё.")
                  .arg(badLine));

    // The test's event loop runs nested: what was deleted later goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window->findChild<QProgressDialog *>()) << "the first reading's dialog is gone";
    window->openRecording(path);
    auto *progress = window->findChild<QProgressDialog *>();
    ASSERT_TRUE(progress);
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), "Отмена");
    cancel->click();
    pumpUntil([] { return false; }, 300ms); // a finished reading would open its window now
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->findChild<QProgressDialog *>());
    EXPECT_EQ(window->replayWindows().size(), 1u);
}

// What a file says is shown as it is written: a link in a damaged row is text in the message, and a
// device that never ends a line is refused rather than read until memory runs out.
TEST_F(TrendsWindowTest, ARecordingsTextIsShownLiterallyAndAnEndlessFileIsRefused)
{
    MessageBoxCatcher boxes;
    window->openRecording(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(pumpUntil([&] { return !boxes.seen().empty(); }, 20s));
    EXPECT_EQ(boxes.seen()[0].text, "zero — не запись UV VEXO Control.");

    const std::string link = "<a href='https://x.invalid'>update here</a>";
    Record::SessionInfo info;
    info.startWallMs = 1'797'220'800'000;
    info.startTimeMs = info.startWallMs;
    const std::string text =
        Record::Csv::header(info) + "2026-12-14T04:00:00.000Z,0," + link + "\n";
    const QString path = QString::fromStdString(sim.directory()) + "/linked.csv";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    window->openRecording(path);
    ASSERT_TRUE(pumpUntil([&] { return boxes.seen().size() == 2; }, 20s));
    const QStringList &shown = boxes.seen()[1].shownTexts;
    const QString literal = QString::fromStdString(link);
    EXPECT_TRUE(shown.contains("linked.csv прочитан до строки " +
                               QString::number(std::count(text.begin(), text.end(), '\n')) +
                               ": неизвестный статус «" + literal +
                               "». Показано всё, что записано до неё."))
        << shown.join("\n").toStdString();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const QString &t) { return t.endsWith(literal); }))
        << "the line itself: " << shown.join("\n").toStdString();
}

} // namespace
} // namespace Project2::Test
