// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli report as a program against the simulator, its PDF read back with pdftotext: one
// ballast read now, with a settings file as "before"; one from a recording of a visit with its
// writes, resets and save; and a reactor of twelve whose summary highlights exactly the lamps
// past the limit and names the one ballast with a flag.
#include "record/CsvFormat.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

long simValue(SimProcess &sim, const std::string &reg, int address = 0)
{
    const std::string at = address ? "@" + std::to_string(address) + " " : "";
    const std::string reply = sim.command(at + "get " + reg);
    EXPECT_EQ(reply.rfind("ok ", 0), 0u) << reply;
    return std::stol(reply.substr(3));
}

std::string timeText(long hours, long minutes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ldч : %02ldм", hours, minutes);
    return text;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The report's words as pdftotext reads them, page layout kept so that a table's row is a line.
std::string pdfText(const std::string &pdf)
{
    const ChildResult r = runChild({"/usr/bin/pdftotext", "-layout", pdf, "-"}, 30s);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// A word as pdftotext -bbox places it on its page, in points.
struct PlacedWord
{
    int page = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};

std::vector<PlacedWord> placedWords(const std::string &pdf)
{
    const ChildResult r = runChild({"/usr/bin/pdftotext", "-bbox", pdf, "-"}, 30s);
    EXPECT_EQ(r.status, 0) << r.output;
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    int page = 0;
    for (const std::string &line : lines(r.output)) {
        std::smatch m;
        if (line.find("<page ") != std::string::npos)
            ++page;
        else if (std::regex_search(line, m, word))
            words.push_back(
                {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// Every word of the report whole and in its place: inside the A4 page's margins of 15 mm, and
// never over another word of its line (a cell that ran into the next, or a header cut by its
// column), and no text shortened with an ellipsis.
void expectEveryWordWholeWithinThePage(const std::string &pdf)
{
    constexpr double PageWidth = 595.28, Margin = 15 / 25.4 * 72, Slack = 0.5;
    std::vector<PlacedWord> words = placedWords(pdf);
    ASSERT_FALSE(words.empty());
    for (const PlacedWord &w : words) {
        EXPECT_GE(w.left, Margin - Slack) << w.text << " on page " << w.page;
        EXPECT_LE(w.right, PageWidth - Margin + Slack) << w.text << " on page " << w.page;
        EXPECT_EQ(w.text.find("…"), std::string::npos) << w.text << " on page " << w.page;
    }
    std::sort(words.begin(), words.end(), [](const PlacedWord &a, const PlacedWord &b) {
        return std::tie(a.page, a.top, a.left) < std::tie(b.page, b.top, b.left);
    });
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size() && words[j].page == words[i].page &&
                                    words[j].top < words[i].bottom - Slack;
             ++j) {
            const bool apart =
                words[j].left >= words[i].right - Slack || words[i].left >= words[j].right - Slack;
            EXPECT_TRUE(apart) << "«" << words[i].text << "» and «" << words[j].text << "» on page "
                               << words[i].page;
        }
}

// The first line of `text` that holds `words`.
std::string lineWith(const std::string &text, const std::string &words)
{
    for (const std::string &line : lines(text))
        if (line.find(words) != std::string::npos)
            return line;
    return {};
}

// The line of `text` that starts (after spaces) with `label`.
std::string rowOf(const std::string &text, const std::string &label)
{
    for (const std::string &line : lines(text))
        if (line.find_first_not_of(' ') != std::string::npos &&
            line.compare(line.find_first_not_of(' '), label.size(), label) == 0)
            return line;
    return {};
}

class ReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fields a window remembered on this machine stay out of the test's reports.
        mConfig = std::filesystem::temp_directory_path() /
                  ("vexo-report-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mConfig);
        ::setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(mConfig); }

    ChildResult cli(std::vector<std::string> words, const std::string &port = "", int address = 1)
    {
        std::vector<std::string> args{cliProgram()};
        if (!port.empty())
            args.insert(args.end(), {"--port", port});
        args.insert(args.end(), {"--address", std::to_string(address)});
        args.insert(args.end(), words.begin(), words.end());
        return runChild(args, 120s);
    }

    std::string file(const std::string &name) const { return (mConfig / name).string(); }

private:
    std::filesystem::path mConfig;
};

TEST_F(ReportTest, OneBallastShowsTheSimulatorsFiguresAndTheSettingsChangedSinceBefore)
{
    SimProcess sim(
        {"--address", "1", "--no-jitter", "--name", "VEXO-TEST-450", "--firmware", "fw 2.17"});
    for (const char *pin :
         {"set 30001 231",  "set 30002 120", "set 30014 1234", "set 30004 41",  "state 7",
          "set 30010 4321", "set 30011 17",  "set 30008 9876", "set 30009 3",   "set 30012 55",
          "set 30020 71",   "set 30021 12",  "set 30022 5",    "set 30023 290", "set 30024 100",
          "set 30025 7",    "set 30033 2",   "set 30034 30",   "flag 6 on",     "capture 3 on"})
        ASSERT_EQ(sim.command(pin), "ok") << pin;
    const std::string before = file("before.json");
    ASSERT_EQ(cli({"backup", before}, sim.path()).status, 0);
    ASSERT_EQ(simValue(sim, "40024"), 450);
    ASSERT_EQ(sim.command("set 40024 300"), "ok");

    const std::string pdf = file("one.pdf");
    const ChildResult r = cli({"report", "--before", before, "--company", "ООО Чистая вода",
                               "--engineer", "И. Петров", "--site", "ВОС-3", "--reactor", "R-2",
                               "--remark", "Лампа в порядке.", pdf},
                              sim.path());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string text = pdfText(pdf);

    for (const char *words : {"ООО Чистая вода", "И. Петров", "ВОС-3", "R-2", "Лампа в порядке.",
                              "VEXO-TEST-450", "fw 2.17", "9600 бод, чётность: нет, стоп-бит: 1"})
        EXPECT_THAT(text, HasSubstr(words));
    // Every figure as the simulator holds it, as the form writes it.
    const auto both = [&](const std::string &label, const std::string &figure) {
        const std::string row = rowOf(text, label);
        EXPECT_THAT(row, HasSubstr(figure)) << label;
        EXPECT_NE(row.find(figure), row.rfind(figure)) << label << ": start and end";
    };
    both("Напряжение сети", std::to_string(simValue(sim, "30001")) + " В");
    both("Мощность", std::to_string(simValue(sim, "30002")) + " Вт");
    both("Ток лампы", "1.23 А");
    both("Температура", std::to_string(simValue(sim, "30004")) + " °C");
    both("Состояние", "Работа лампы");
    both("Наработка лампы", timeText(simValue(sim, "30010"), simValue(sim, "30011")));
    both("Наработка аппарата", timeText(simValue(sim, "30008"), simValue(sim, "30009")));
    both("Число запусков лампы", std::to_string(simValue(sim, "30012")));
    both("Максимальная температура", std::to_string(simValue(sim, "30020")) + " °C (" +
                                         timeText(simValue(sim, "30021"), simValue(sim, "30022")) +
                                         ")");
    both("Максимальное напряжение", std::to_string(simValue(sim, "30023")) + "В (" +
                                        timeText(simValue(sim, "30024"), simValue(sim, "30025")) +
                                        ")");
    both("Утечка с кабеля лампы", timeText(simValue(sim, "30033"), simValue(sim, "30034")));
    both("Ошибки", "LEAKAGE");
    both("Зафиксированные ошибки", "DISCH_IGN");
    // A page for the customer writes degrees as print does, not with the form's glyphs.
    EXPECT_THAT(text, Not(HasSubstr("'C")));
    EXPECT_THAT(text, Not(HasSubstr("`C")));
    EXPECT_THAT(r.output, HasSubstr(": 1 ballast\n"));

    EXPECT_THAT(lineWith(text, "Номинальная мощность"), HasSubstr("450 → 300"));
    EXPECT_THAT(text, HasSubstr("Изменено за посещение: 1 "));
    EXPECT_THAT(lineWith(text, "Номинальный ток"), Not(HasSubstr("→")));
}

// A visit of ten minutes as the window's autosave writes it: the lamp starts, the nominal power
// is changed from 450 to 300 W, the lamp hours are reset and the settings saved.
void writeRecording(const std::string &path, int address)
{
    Record::SessionInfo info;
    info.tool = "vexo-control 0.1.0";
    info.port = "/dev/ttyUSB0";
    info.baudrate = 19200;
    info.parity = 'E';
    info.address = address;
    info.device = "VEXO-REC";
    info.firmware = "fw 3.0";
    info.startWallMs = 1'798'000'000'000;
    info.startTimeMs = info.startWallMs;
    std::ofstream out(path);
    out << Record::Csv::header(info);
    for (int i = 0; i <= 600; ++i) {
        Record::Sample s;
        s.timeMs = s.wallMs = info.startWallMs + i * 1000;
        s.values[0] = 228 + i % 3;
        s.values[6] = i < 20 ? 4 : 7;
        s.values[1] = i < 20 ? 10 : 440;
        s.values[13] = i < 20 ? 0 : 4100;
        s.values[9] = i < 300 ? 5000 : 0;
        s.values[10] = i < 300 ? 41 : i / 60 - 5;
        out << Record::Csv::sampleRow(s, info.startTimeMs);
        const auto event = [&](Record::EventKind kind, std::uint16_t code,
                               std::optional<std::int32_t> o, std::optional<std::int32_t> n) {
            Record::Event e{s.timeMs, s.wallMs, kind, code, o, n, {}};
            out << Record::Csv::eventRow(e, info.startTimeMs);
        };
        if (i == 100)
            event(Record::EventKind::Write, 40024, 450, 300);
        if (i == 300)
            event(Record::EventKind::Cleared, 30010, 5000, {});
        if (i == 400)
            event(Record::EventKind::Save, 0, {}, 1);
    }
}

TEST_F(ReportTest, RecordingShowsTheVisitsChangesResetsAndSaveAndItsChart)
{
    const std::string recording = file("visit.csv");
    writeRecording(recording, 7);
    const std::string pdf = file("visit.pdf");
    const ChildResult r = cli({"report", "--recording", recording, pdf});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string text = pdfText(pdf);
    EXPECT_THAT(text, HasSubstr("Аппарат, адрес 7"));
    EXPECT_THAT(text, HasSubstr("VEXO-REC"));
    EXPECT_THAT(text, HasSubstr("19200 бод, чётность: четн., стоп-бит: 1"));
    EXPECT_THAT(rowOf(text, "Состояние"), HasSubstr("Прогрев электродов лампы"));
    EXPECT_THAT(rowOf(text, "Состояние"), HasSubstr("Работа лампы"));
    EXPECT_THAT(rowOf(text, "Наработка лампы"), HasSubstr("5000ч : 41м"));
    EXPECT_THAT(rowOf(text, "Наработка лампы"), HasSubstr("0ч : 05м"));
    EXPECT_THAT(text, HasSubstr("Сброс наработки лампы (было 5000 ч)"));
    EXPECT_THAT(text, HasSubstr("Настройки сохранены в аппарате"));
    EXPECT_THAT(lineWith(text, "Номинальная мощность"), HasSubstr("450 → 300"));
    // The chart's lanes are drawn, with their labels as text.
    EXPECT_THAT(text, HasSubstr("Запись посещения"));
    EXPECT_THAT(text, HasSubstr("Напряжение сети, В"));
    EXPECT_THAT(text, HasSubstr("Ток лампы, А"));

    // A recording the reader refuses is named, and no report is written.
    const std::string bad = file("bad.csv");
    std::ofstream(bad) << "not a recording\n";
    const ChildResult refused = cli({"report", "--recording", bad, file("bad.pdf")});
    EXPECT_EQ(refused.status, 3) << refused.output;
    EXPECT_THAT(refused.output, HasSubstr("bad.csv"));
    EXPECT_FALSE(std::filesystem::exists(file("bad.pdf")));
}

TEST_F(ReportTest, ReactorSummaryHighlightsExactlyTheLampsPastTheLimitAndNamesTheFlag)
{
    // Good lamps, switched off: no flags of their own and hours that stand still while the test
    // reads them; one ballast overheated.
    SimProcess sim({"--plant", "--no-jitter", "--exec", "@all lamp good", "--exec",
                    "@all set 40001 0", "--exec", "@6 flag 10 on"});
    // Lamp hours (address * 2711) mod 12000: 4 and 8 are past 9000 h, 12 just below it.
    const int limit = 9000;
    const std::string pdf = file("reactor.pdf");
    const ChildResult r = cli({"report", "--bus", "--lamp-life", std::to_string(limit), "--reactor",
                               "Реактор 1", "--name", "6=Линия Б", pdf},
                              sim.path());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string text = pdfText(pdf);
    const std::string summary = text.substr(0, text.find("Аппарат, адрес"));

    std::vector<int> order, past;
    for (const std::string &line : lines(summary)) {
        std::istringstream words(line);
        int address = 0;
        if (!(words >> address) || address < 1 || address > 12)
            continue;
        order.push_back(address);
        if (line.find("выработан") != std::string::npos)
            past.push_back(address);
        EXPECT_THAT(line, HasSubstr(timeText(simValue(sim, "30010", address),
                                             simValue(sim, "30011", address))))
            << address;
        if (address == 6)
            EXPECT_THAT(line, HasSubstr("OVERHEAT"));
        else
            EXPECT_THAT(line, Not(HasSubstr("OVERHEAT"))) << address;
    }
    EXPECT_THAT(order, testing::ElementsAre(4, 8, 12, 3, 7, 11, 2, 6, 10, 1, 5, 9));
    EXPECT_THAT(past, testing::ElementsAre(4, 8));
    EXPECT_THAT(summary, HasSubstr("Линия Б"));
    EXPECT_THAT(summary, HasSubstr("Аппаратов: 12. С ошибками: 1."));
    for (int a = 1; a <= 12; ++a)
        EXPECT_THAT(text, HasSubstr("Аппарат, адрес " + std::to_string(a))) << a;

    // The same summary as CSV, and the summary page alone.
    const std::string csv = file("reactor.csv");
    ASSERT_EQ(
        cli({"report", "--addresses", "1-12", "--lamp-life", std::to_string(limit), "--csv", csv},
            sim.path())
            .status,
        0);
    std::ifstream in(csv);
    std::string header, row;
    std::getline(in, header);
    EXPECT_EQ(header, "address,name,type,firmware,state,lamp_hours,lamp_minutes,past_limit,flags,"
                      "captured_flags");
    std::vector<int> pastInCsv;
    while (std::getline(in, row))
        if (row.find(",yes,") != std::string::npos)
            pastInCsv.push_back(std::stoi(row));
    EXPECT_THAT(pastInCsv, testing::ElementsAre(4, 8));

    const std::string alone = file("summary.pdf");
    ASSERT_EQ(cli({"report", "--addresses", "1-12", "--summary-only", alone}, sim.path()).status,
              0);
    EXPECT_THAT(pdfText(alone), Not(HasSubstr("Аппарат, адрес")));
}

// A reactor whose cells outgrow their columns (a long name, four flags, the long type and
// state names, the English header words): every word is printed whole inside the page, in both
// languages, the settings' group names included.
TEST_F(ReportTest, TablesWrapTheirCellsWithinThePageInsteadOfCuttingThem)
{
    SimProcess sim({"--address", "1-3", "--no-jitter", "--exec", "@all lamp good", "--exec",
                    "@2 flag 10 on", "--exec", "@2 flag 6 on", "--exec", "@2 flag 3 on", "--exec",
                    "@2 capture 1 on", "--exec", "@2 capture 5 on", "--exec", "@2 capture 7 on"});
    for (const char *language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const std::string pdf = file(std::string("wrap-") + language + ".pdf");
        const ChildResult r = cli({"report", "--addresses", "1-3", "--lang", language, "--name",
                                   "2=Реактор 1, лампа 2 у северной стены машинного зала",
                                   "--company", "ООО «Чистая вода»", "--reactor", "Реактор 1", pdf},
                                  sim.path());
        ASSERT_EQ(r.status, 0) << r.output;
        expectEveryWordWholeWithinThePage(pdf);
        const std::string text = pdfText(pdf);
        EXPECT_THAT(text, HasSubstr(language == std::string("en") ? "Address" : "Адрес"));
        EXPECT_THAT(text, HasSubstr("INVERTOR"));
        EXPECT_THAT(r.output, HasSubstr(": 3 ballasts\n"));
        if (language == std::string("ru")) {
            // The longest group name, whole, though it may take two lines of its cell.
            for (const char *word : {"Параметры", "запуска", "после", "подачи", "питания"})
                EXPECT_THAT(text, HasSubstr(word));
        }
    }
}

// Run where no runtime folder is set (a cron job, a service), the report prints only its own
// words, and leaves nothing behind in the temporary folder.
TEST_F(ReportTest, WithoutARuntimeFolderTheReportPrintsNoWarningAndLeavesNothing)
{
    SimProcess sim({"--address", "1", "--no-jitter"});
    const std::filesystem::path temp = file("temp");
    std::filesystem::create_directories(temp);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", temp.c_str(), 1);
    const ChildResult r = cli({"report", file("quiet.pdf")}, sim.path());
    ::unsetenv("TMPDIR");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "vexo-report: " + file("quiet.pdf") + ": 1 ballast\n");
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

} // namespace
} // namespace Project2::Test
