// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The guide's pictures: each window the menus open, in each language, as the engineer sees it on
// a simulated reactor of twelve ballasts (eleven named, the form on the twelfth). Each window is
// checked to speak the language of its picture; with VEXO_SCREENSHOT_DIR set each is saved as
// <dir>/<ru|en>/<name>.png, the guide's own pictures (docs/guide/, see guide.cmake).
#include "backup/SettingsFileReader.h"
#include "tests/ui/support/SpokenTexts.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/Language.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/BatchWindow.h"
#include "ui/tools/FinderWindow.h"
#include "ui/tools/LineViewWindow.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/OverviewWindow.h"
#include "ui/tools/ReportWindow.h"
#include "ui/tools/SettingsCompareModel.h"
#include "ui/tools/SettingsCompareWindow.h"
#include "ui/tools/SettingsFileDialogs.h"
#include "ui/trends/BallastsPlot.h"
#include "ui/trends/BallastsTrendsWindow.h"
#include "ui/trends/TrendsWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace Project2 {
// gtest prints a test parameter with the PrintTo it finds by argument-dependent lookup, so the
// overload must sit in Language's own namespace and be declared before the tests are instantiated.
void PrintTo(Language language, std::ostream *out); // guideTest.cpp
} // namespace Project2

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

// One simulated line serves the whole test: addresses 1 to 11 plus 100 make the twelve ballasts
// that the waits below count on. The form stays on 100, the one address nameBallasts() leaves
// unnamed.
class GuidePicturesTest : public WindowWithSim, public testing::WithParamInterface<Language>
{
protected:
    // The ballasts' clocks run fast, so a lamp start and its warm-up fit in a few seconds.
    GuidePicturesTest()
        : WindowWithSim({"--plant", "--address", "1-11,100", "--speed", "10"})
    {}

    // The language is switched before the base set-up, so texts built from there on are already in
    // it. A failed ASSERT here makes gtest skip the test body, but TearDown() still runs.
    void SetUp() override
    {
        ASSERT_TRUE(useLanguage(GetParam()));
        WindowWithSim::SetUp();
    }
    // The window goes first, while its language is still in force; then Russian is restored for
    // whichever test runs next in this process.
    void TearDown() override
    {
        window.reset();
        useLanguage(Language::Russian);
    }

    bool english() const { return GetParam() == Language::English; }
    QString say(const char *russian, const char *english) const
    {
        // The parameter `english` hides the method of the same name, hence `this->`.
        return this->english() ? QString::fromUtf8(english) : QString::fromUtf8(russian);
    }

    // Shown at `size` (its own when empty), settled, looked at and kept.
    void picture(QWidget *window, const char *name, QSize size = {})
    {
        // ASSERT in a helper leaves only the helper, not the test, so callers that go on using a
        // window check its pointer themselves.
        ASSERT_NE(window, nullptr) << name;
        SCOPED_TRACE(name);
        // A default QSize is -1 by -1 and so not valid, which leaves the window at its own size.
        if (size.isValid())
            window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The condition never holds, so this handles events for the full 400 ms; the result is
        // ignored on purpose.
        pumpUntil([] { return false; }, 400ms);
        if (english())
            expectEnglish(window);
        const QString folder = qEnvironmentVariable("VEXO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QDir dir(folder);
        // QPixmap::save() creates no folders, so the language's folder has to exist first.
        // mkpath() also succeeds when it is already there.
        ASSERT_TRUE(dir.mkpath(languageCode(GetParam())));
        const QString file =
            dir.filePath(languageCode(GetParam()) + QLatin1Char('/') + name + ".png");
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    // Only for the pictures: a longer stretch of history to draw. Nothing is checked meanwhile.
    void historyForThePicture(std::chrono::seconds length)
    {
        if (!qEnvironmentVariableIsEmpty("VEXO_SCREENSHOT_DIR"))
            pumpUntil([] { return false; }, length);
    }

    QWidget *topLevel(const char *name) const
    {
        // Finds windows that open without handing back a pointer, such as the about box. Qt lists
        // hidden top-level widgets too, so only a visible one counts.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                return top;
        return nullptr;
    }

    void nameBallasts()
    {
        BallastNames names(window->session().endpoint().port);
        for (int a = 1; a <= 11; ++a)
            names.setName(a, say("Реактор 1, лампа %1", "Reactor 1, lamp %1").arg(a));
    }

    // Returns a value, so gtest's ASSERT macros cannot be used here: failures are recorded with
    // EXPECT, and the caller checks for null.
    OverviewWindow *overviewOfTheReactor()
    {
        OverviewWindow *overview = window->openOverview();
        EXPECT_NE(overview, nullptr);
        if (!overview)
            return nullptr;
        overview->findChild<QSpinBox *>(QStringLiteral("overviewRatedLife"))->setValue(9000);
        const OverviewModel &model = overview->model();
        // All twelve must have answered once before one is silenced. Were ballast 7 cut off
        // earlier, it might never get a lastGood and this wait would run out.
        EXPECT_TRUE(pumpUntil(
            [&] {
                if (model.rowCount() != 12)
                    return false;
                for (const PolledBallast &b : model.ballasts())
                    if (!b.lastGood)
                        return false;
                return true;
            },
            60s));
        // One falls silent, as one does on a real line.
        EXPECT_EQ(sim.command("@7 silent on"), "ok");
        // ballastAt() is tested before it is dereferenced. Ballast 7 stays silent for the rest of
        // the test, which the charts and the batch below both meet.
        EXPECT_TRUE(pumpUntil([&] { return model.ballastAt(7) && model.ballastAt(7)->lost; }, 30s));
        return overview;
    }
};

// The language code becomes the end of the test's name, so one language can be run alone with a
// gtest filter.
INSTANTIATE_TEST_SUITE_P(Languages, GuidePicturesTest,
                         testing::Values(Language::Russian, Language::English),
                         [](const auto &info) { return languageCode(info.param).toStdString(); });

// The steps build on each other: the settings file is written before the ballast is changed and
// compared afterwards, and the silent ballast of the overview is needed again in the charts.
TEST_P(GuidePicturesTest, EachWindowOfTheMenusInItsLanguage)
{
    connectToSim();
    nameBallasts();
    // The lamp started, a mains dip with the flag it raises, and the lamp burning again: the
    // trends' lines and the event log's red lines.
    ASSERT_TRUE(pumpUntil([&] { return sim.command("@100 get 30007") == "ok 7"; }, 30s));
    const auto passes = [&] { return window->session().completedPasses(); };
    const auto waitPasses = [&](std::uint64_t n) {
        // Counts from the passes done at the call: with 40 completed and n = 8, it waits until 48.
        const std::uint64_t until = passes() + n;
        ASSERT_TRUE(pumpUntil([&] { return passes() >= until; }, 30s));
    };
    waitPasses(10);
    // The dip and its flag are held for eight passes. Set and cleared between two polls, they
    // could be missed by the window and leave no trace in the history.
    ASSERT_EQ(sim.command("@100 set 30001 176"), "ok");
    ASSERT_EQ(sim.command("@100 set ErrorsFlags 1"), "ok");
    waitPasses(8);
    ASSERT_EQ(sim.command("@100 set 30001 229"), "ok");
    ASSERT_EQ(sim.command("@100 set ErrorsFlags 0"), "ok");
    ASSERT_TRUE(pumpUntil([&] { return sim.command("@100 get 30007") == "ok 7"; }, 30s));
    waitPasses(20);
    picture(window.get(), "form");

    // The form's settings in a file, then one of them changed on the ballast.
    const QString settings = QString::fromStdString(sim.directory()) + "/lamp-100.vexo.json";
    // An empty string means the file was written; otherwise the returned text appears in the
    // failure message.
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(window->VexoModbus, Endpoint{sim.path()}, settings),
              "");
    ASSERT_EQ(sim.command("@100 set NominalLampPower_Wt 280"), "ok");

    Trends::TrendsWindow *trends = window->showTrends();
    ASSERT_NE(trends, nullptr);
    // Takes the times of the oldest and newest samples. The ring must not be empty, as size() - 1
    // would then be no valid index; the passes waited for above come first for that reason.
    const auto [from, to] =
        window->recorder.read([](const Record::SampleRing &ring, auto &, auto &) {
            return std::pair{ring.timeMs(0), ring.timeMs(ring.size() - 1)};
        });
    // Live following is switched off before the range is set, so new samples do not move the view.
    // The extra 500 ms leaves a gap after the last sample: one at 61000 ms gives a right edge of
    // 61500.
    trends->setFollowLive(false);
    trends->showRange(from, to + 500);
    picture(trends, "trends", {1200, 700});
    picture(window->openLineView(), "lineview", {1200, 560});

    OverviewWindow *overview = overviewOfTheReactor();
    ASSERT_NE(overview, nullptr);
    // The columns are fitted to the final width, so the resize comes first and picture() gets no
    // size of its own.
    overview->resize(1340, 440);
    overview->fitColumns();
    picture(overview, "overview");

    historyForThePicture(20s);
    Trends::BallastsTrendsWindow *charts = overview->openTrends();
    ASSERT_NE(charts, nullptr);
    ASSERT_TRUE(charts->showSeries(Record::S::LampCurrent_mA));
    // Refreshes by hand on each try, until there is a graph for each of the twelve and the plot
    // lists at least one silent ballast.
    ASSERT_TRUE(pumpUntil(
        [&] {
            charts->refresh();
            return charts->plot()->graphCount() == 12 && !charts->plot()->silent().empty();
        },
        60s));
    picture(charts, "overview-trends", {1100, 560});

    const std::string folder = sim.directory() + "/backup";
    std::filesystem::create_directory(folder);
    // Ballast 7 is in the list though it no longer answers, so the wait below is for the batch to
    // end, not for each backup to succeed.
    BatchWindow *batch =
        overview->backUp({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, QString::fromStdString(folder));
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(pumpUntil(
        [&] {
            batch->refresh();
            return !batch->running();
        },
        90s));
    picture(batch, "batch", {1000, 360});

    const auto file = Backup::LoadSettingsFile(settings.toStdString());
    ASSERT_TRUE(file.file);
    SettingsCompareWindow *compare = window->openCompareWindow(*file.file, settings);
    ASSERT_NE(compare, nullptr);
    // At least one difference is certain to be expected, the lamp power changed after the save;
    // others are allowed, so the count is not fixed.
    ASSERT_TRUE(pumpUntil([&] { return compare->model().differences() >= 1; }, 20s));
    picture(compare, "compare");

    ReportWindow *report = ReportWindow::showFor(window->session(), window.get());
    ASSERT_NE(report, nullptr);
    report->findChild<QLineEdit *>(QStringLiteral("company"))
        ->setText(say("ООО «Чистая вода»", "Clear Water Ltd"));
    report->findChild<QLineEdit *>(QStringLiteral("engineer"))
        ->setText(say("И. Петров", "I. Petrov"));
    report->findChild<QLineEdit *>(QStringLiteral("site"))
        ->setText(say("Водоочистная станция № 2", "Water treatment works 2"));
    report->findChild<QLineEdit *>(QStringLiteral("reactor"))
        ->setText(say("Реактор 1", "Reactor 1"));
    report->findChild<QSpinBox *>(QStringLiteral("lampLife"))->setValue(9000);
    report->findChild<QPlainTextEdit *>(QStringLiteral("remark"))
        ->setPlainText(say("Лампа 5 выработала ресурс: заменить при следующем посещении.",
                           "Lamp 5 is past its rated life: replace it on the next visit."));
    picture(report, "report");

    // The item is found by its Russian source text translated into the test's language, not by its
    // position. If none matches, nothing opens, topLevel() returns null and picture() reports it.
    for (QAction *action : window->findChild<QMenu *>(QStringLiteral("menuHelp"))->actions())
        if (action->text() == textIn(GetParam(), "Project2::MyForm", "&О программе"))
            action->trigger();
    picture(topLevel("aboutBox"), "about");

    // Last: the search takes the port over from the form.
    FinderWindow *finder = window->openFinder();
    ASSERT_NE(finder, nullptr);
    finder->start();
    // The picture is taken only once the search has ended, so it shows the finished result.
    ASSERT_TRUE(pumpUntil([&] { return !finder->running(); }, 60s));
    picture(finder, "finder");
}

} // namespace
} // namespace Project2::Test
