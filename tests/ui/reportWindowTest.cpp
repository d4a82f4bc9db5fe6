// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Файл» → «Отчёт о посещении…» in the real window against the simulator: the form's ballast
// from its recording and cells, the fields remembered for the next report, the report in the
// window's language, and a whole reactor read through the form's line while the form goes on.
#include "ui/tools/ReportWindow.h"
#include "tests/support/ChildRun.h"
#include "tests/ui/support/WindowWithSim.h"
#include "ui/Language.h"
#include "ui/tools/BallastNames.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

std::string pdfText(const QString &pdf)
{
    const ChildResult r = runChild({"/usr/bin/pdftotext", "-layout", pdf.toStdString(), "-"}, 30s);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

std::size_t recordedRows(const MyForm &form)
{
    return form.recorder.read(
        [](const Record::SampleRing &ring, auto &, auto &) { return ring.size(); });
}

class ReportWindowTest : public WindowWithSim
{
protected:
    // The lamp off: its hours stand still while the test compares them.
    explicit ReportWindowTest(std::vector<std::string> simArgs = {"--no-jitter", "--exec",
                                                                  "set 40001 0"})
        : WindowWithSim(std::move(simArgs))
    {}

    ReportWindow *openReport()
    {
        QAction *item = control<QAction>("actionVisitReport");
        if (item)
            item->trigger();
        return window->findChild<ReportWindow *>();
    }

    // Writes the report and waits for the job; the path of the PDF.
    QString write(ReportWindow &report, const QString &name)
    {
        const QString path = dir.filePath(name);
        report.writePdf(path);
        EXPECT_TRUE(pumpUntil([&] { return !report.busy(); }, 60s)) << "still writing";
        EXPECT_THAT(report.statusText().toStdString(), HasSubstr(name.toStdString()));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ReportWindowTest, FormsBallastFromItsRecordingInTheWindowsLanguageWithItsFieldsRemembered)
{
    ASSERT_EQ(sim.command("set 30010 3456"), "ok");
    ASSERT_EQ(sim.command("set 30011 7"), "ok");
    ASSERT_EQ(sim.command("name VEXO-FORM"), "ok");
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return recordedRows(*window) >= 3; }, 10s));

    ReportWindow *report = openReport();
    ASSERT_NE(report, nullptr);
    report->findChild<QLineEdit *>("company")->setText(QStringLiteral("ООО Чистая вода"));
    report->findChild<QLineEdit *>("engineer")->setText(QStringLiteral("И. Петров"));
    report->findChild<QPlainTextEdit *>("remark")->setPlainText(QStringLiteral("Всё в порядке."));
    const std::string text = pdfText(write(*report, QStringLiteral("form.pdf")));
    EXPECT_THAT(text, HasSubstr("Аппарат, адрес 100"));
    EXPECT_THAT(text, HasSubstr("VEXO-FORM"));
    EXPECT_THAT(text, HasSubstr("3456ч : 07м"));
    EXPECT_THAT(text, HasSubstr("ООО Чистая вода"));
    EXPECT_THAT(text, HasSubstr("Всё в порядке."));
    EXPECT_THAT(text, HasSubstr("Запись посещения"));
    EXPECT_THAT(text, HasSubstr("Настройки аппарата"));

    // A new window (the next visit) has the fields filled, the remark empty.
    delete report;
    report = openReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->findChild<QLineEdit *>("company")->text(), QStringLiteral("ООО Чистая вода"));
    EXPECT_EQ(report->findChild<QLineEdit *>("engineer")->text(), QStringLiteral("И. Петров"));
    EXPECT_TRUE(report->findChild<QPlainTextEdit *>("remark")->toPlainText().isEmpty());

    ASSERT_TRUE(useLanguage(Language::English));
    const std::string english = pdfText(write(*report, QStringLiteral("english.pdf")));
    useLanguage(Language::Russian);
    EXPECT_THAT(english, HasSubstr("Service visit report"));
    EXPECT_THAT(english, HasSubstr("Ballast at address 100"));
    EXPECT_THAT(english, HasSubstr("3456h : 07m"));
}

class ReactorReportTest : public ReportWindowTest
{
protected:
    ReactorReportTest()
        : ReportWindowTest({"--plant", "--address", "1-11,100", "--no-jitter", "--exec",
                            "@all lamp good", "--exec", "@all set 40001 0"})
    {}
};

TEST_F(ReactorReportTest, ReadsEveryBallastThroughTheFormsLineWhileTheFormGoesOn)
{
    connectToSim();
    ReportWindow *report = openReport();
    ASSERT_NE(report, nullptr);
    report->findChild<QRadioButton *>("wholeReactor")->setChecked(true);
    report->findChild<QLineEdit *>("addresses")->setText(QStringLiteral("1-11"));
    report->findChild<QSpinBox *>("lampLife")->setValue(9000);
    // A name given in the overview is the ballast's name in the report too.
    BallastNames(window->session().endpoint().port).setName(3, QStringLiteral("Лампа 3"));
    const std::uint64_t passesBefore = window->session().completedPasses();
    const std::string text = pdfText(write(*report, QStringLiteral("reactor.pdf")));
    EXPECT_GT(window->session().completedPasses(), passesBefore);

    const std::string summary = text.substr(0, text.find("Аппарат, адрес"));
    std::vector<int> rows, past;
    std::istringstream in(summary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        int address = 0;
        if (!(words >> address) || address < 1 || address > 11)
            continue;
        rows.push_back(address);
        if (line.find("выработан") != std::string::npos)
            past.push_back(address);
    }
    // Lamp hours (address * 2711) mod 12000, most first.
    EXPECT_THAT(rows, testing::ElementsAre(4, 8, 3, 7, 11, 2, 6, 10, 1, 5, 9));
    EXPECT_THAT(past, testing::ElementsAre(4, 8));
    EXPECT_THAT(text, HasSubstr("Аппарат, адрес 11"));
    EXPECT_THAT(summary, HasSubstr("Лампа 3"));

    // Without addresses the window says what it needs and starts nothing.
    report->findChild<QLineEdit *>("addresses")->clear();
    report->writePdf(dir.filePath(QStringLiteral("none.pdf")));
    EXPECT_FALSE(report->busy());
    EXPECT_THAT(report->statusText().toStdString(), HasSubstr("Укажите адреса"));
}

} // namespace
