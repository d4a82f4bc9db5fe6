// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/ReportDocument.h"

#include "model/RegisterMap.h"
#include "model/StateNames.h"
#include "report/PageWriter.h"
#include "report/ReactorSummary.h"
#include "report/VisitChart.h"
#include "texts/DisplayFormat.h"
#include "texts/LineWords.h"
#include "texts/SettingCaptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Project2::Report {

namespace {
// Draws a visit report as tables, text and charts on a paged device, and saves it as a PDF.
// writeReportPdf() opens the file and hands a PDF writer to paintReport(), which draws the visit
// block, the summary for a reactor, then the ballasts' sections. They share one PageWriter whose
// cursor moves down as they draw, so the order of calls is the order on paper. The small functions
// turn raw register words into the reader's language through Text; its context name must equal the
// one in the QT_TRANSLATE_NOOP labels, or those labels stay untranslated.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Report)
};

using Col = PageWriter::Column;
using Row = PageWriter::Row;
using Record::S;

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The time is shown in the time zone of the computer that makes the report. The pattern is fixed,
// so the order of day, month and year does not follow the locale.
QString dateText(std::int64_t wallMs)
{
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(wallMs),
                              QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The link is given as good because the code comes from a reading that was taken. A code with no
// look of its own is still shown, by its number.
QString stateText(std::uint16_t code)
{
    const auto look = DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood, code);
    return look ? look->text : Text::tr("Состояние %1").arg(code);
}

QString lineText(const LineSettings &line)
{
    // Any stop-bit value other than Two is printed as 1.
    return Text::tr("%1 бод, чётность: %2, стоп-бит: %3")
        .arg(line.baud)
        .arg(LineWords::parity(line.parity))
        .arg(line.stopBits == SerialStopBits::Two ? 2 : 1);
}

QString flagsText(std::uint16_t word)
{
    QStringList names;
    // The names are string views, which need not end in a null, so the length is passed along with
    // the pointer.
    for (const std::string_view name : StateNames::SetFlagNames(word))
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return names.isEmpty() ? Text::tr("нет") : names.join(QStringLiteral(", "));
}

QString ballastTitle(const BallastReport &b)
{
    QString title = Text::tr("Аппарат, адрес %1").arg(b.address);
    if (!b.name.empty())
        title += QStringLiteral(" — ") + q(b.name);
    return title;
}

// ---- one reading's figures, as the form shows them ----------------------------------------------

using Figure = QString (*)(const Record::Sample &);

// Finds the cell's format by the identity of the register object, not by its contents: pass the
// global register itself, since a copy would match nothing. The register's address then finds the
// series, whose index is also the index into the sample's values. A register missing from either
// list gives an empty text.
QString measured(const Record::Sample &s, const VexoDataClass &cell)
{
    for (const DisplayFormat::MeasuredValue &m : DisplayFormat::measuredValues())
        if (m.cell == &cell)
            for (std::size_t i = 0; i < Record::SeriesCount; ++i)
                if (Record::Series[i].reg == cell.GetAddress())
                    return DisplayFormat::measuredText(m, s.values[i], QLocale());
    return {};
}

std::uint16_t v(const Record::Sample &s, std::size_t series)
{
    return s.values[series];
}

// The form writes degrees with the glyphs its boxes always had ("39 'C", "71`C"); a page for the
// customer writes them as print does.
QString degrees(const QString &number)
{
    return Text::tr("%1 °C").arg(number);
}

// The label stays untranslated here and goes through Text::tr() only when the table is drawn,
// because a static array is filled before a translator can be installed.
struct FigureRow
{
    const char *label;
    Figure figure;
};

// The order here is the order of the rows on the page. The lambdas capture nothing, which is what
// lets them convert to the plain function pointer Figure.
const FigureRow Figures[] = {
    {QT_TRANSLATE_NOOP("Report", "Состояние"),
     [](const Record::Sample &s) { return stateText(v(s, Record::index(S::SystemState))); }},
    {QT_TRANSLATE_NOOP("Report", "Напряжение сети"),
     [](const Record::Sample &s) { return measured(s, ACVoltage_V); }},
    {QT_TRANSLATE_NOOP("Report", "Мощность"),
     [](const Record::Sample &s) { return measured(s, LoadACPower_Wt); }},
    {QT_TRANSLATE_NOOP("Report", "Ток лампы"),
     [](const Record::Sample &s) { return measured(s, LampCurrent_mA); }},
    {QT_TRANSLATE_NOOP("Report", "Температура"),
     [](const Record::Sample &s) {
         // v() returns an unsigned word, so a temperature below zero depends on signedText() here;
         // the maximum further down goes through unsignedText().
         return degrees(DisplayFormat::signedText(v(s, Record::index(S::Temperature_Deg))));
     }},
    {QT_TRANSLATE_NOOP("Report", "Наработка лампы"),
     [](const Record::Sample &s) {
         return DisplayFormat::operatingTimeLook(v(s, ReportSeries::LampHours),
                                                 v(s, ReportSeries::LampMinutes))
             .text;
     }},
    {QT_TRANSLATE_NOOP("Report", "Наработка аппарата"),
     [](const Record::Sample &s) {
         return DisplayFormat::operatingTimeLook(v(s, ReportSeries::BallastHours),
                                                 v(s, ReportSeries::BallastMinutes))
             .text;
     }},
    {QT_TRANSLATE_NOOP("Report", "Число запусков лампы"),
     [](const Record::Sample &s) { return QString::number(v(s, ReportSeries::StartCount)); }},
    {QT_TRANSLATE_NOOP("Report", "Максимальная температура"),
     [](const Record::Sample &s) {
         //: The highest temperature and when it was seen: "71 °C (12ч : 05м)".
         return Text::tr("%1 (%2)").arg(
             degrees(DisplayFormat::unsignedText(v(s, ReportSeries::MaxTemperature))),
             DisplayFormat::timeText(v(s, ReportSeries::MaxTemperatureHours),
                                     v(s, ReportSeries::MaxTemperatureMinutes)));
     }},
    {QT_TRANSLATE_NOOP("Report", "Максимальное напряжение"),
     [](const Record::Sample &s) {
         return DisplayFormat::maxVoltageLook(v(s, ReportSeries::MaxVoltage),
                                              v(s, ReportSeries::MaxVoltageHours),
                                              v(s, ReportSeries::MaxVoltageMinutes))
             .text;
     }},
    {QT_TRANSLATE_NOOP("Report", "Утечка с кабеля лампы"),
     [](const Record::Sample &s) {
         return DisplayFormat::leakageLook(v(s, ReportSeries::LeakageOutHours),
                                           v(s, ReportSeries::LeakageOutMinutes))
             .text;
     }},
    {QT_TRANSLATE_NOOP("Report", "Утечка внутри кабеля лампы"),
     [](const Record::Sample &s) {
         return DisplayFormat::leakageLook(v(s, ReportSeries::LeakageInHours),
                                           v(s, ReportSeries::LeakageInMinutes))
             .text;
     }},
    {QT_TRANSLATE_NOOP("Report", "Ошибки"),
     [](const Record::Sample &s) { return flagsText(v(s, Record::index(S::ErrorsFlags))); }},
    {QT_TRANSLATE_NOOP("Report", "Зафиксированные ошибки"),
     [](const Record::Sample &s) { return flagsText(v(s, Record::index(S::CaptureErrorsFlags))); }},
};

// ---- the parts of a ballast's pages
// --------------------------------------------------------------

void identity(PageWriter &w, const BallastReport &b)
{
    w.table({{Text::tr("Аппарат")}, {QString()}},
            {{{Text::tr("Тип"), q(b.deviceType)}},
             {{Text::tr("Версия ПО"), q(b.firmware)}},
             {{Text::tr("Адрес"), QString::number(b.address)}},
             {{Text::tr("Параметры линии"), lineText(b.line)}}});
}

void readings(PageWriter &w, const BallastReport &b)
{
    // This test guards both readings: start is dereferenced below on the strength of end alone, so
    // whatever fills a BallastReport must set start whenever it sets end.
    if (!b.end) {
        w.paragraph(Text::tr("Аппарат не ответил: показаний нет."));
        return;
    }
    std::vector<Row> rows;
    for (const FigureRow &f : Figures) {
        const QString start = f.figure(*b.start), end = f.figure(*b.end);
        // A row is bold when its two printed texts differ. The comparison is on the text, so a
        // change in the raw word that formatting hides is not marked.
        rows.push_back({{Text::tr(f.label), start, end}, false, start != end});
    }
    w.table({{Text::tr("Показание")},
             {Text::tr("В начале посещения")},
             {Text::tr("В конце посещения")}},
            rows);
}

void chart(PageWriter &w, const BallastReport &b)
{
    if (!b.recording)
        return;
    // Reserves room for the heading and the chart together, the 24 points being for the heading.
    // Without it reserve() could move the chart to the next page and leave the heading behind. A
    // larger heading needs a larger allowance.
    w.keep(VisitChartHeight + 24);
    w.heading(Text::tr("Запись посещения"), 11);
    const QRectF area = w.reserve(VisitChartHeight);
    // The painter works in device units, so the chart is also given the number of them in a point.
    paintVisitChart(w.painter(), area, w.unit(), b);
    w.space(6);
}

QString actionText(const VisitAction &a)
{
    switch (a.kind) {
    case ActionKind::LampHoursReset:
        // The test is for a known value, not for a nonzero one: a reset at 0 hours still prints
        // the 0.
        return a.wiped ? Text::tr("Сброс наработки лампы (было %1 ч)").arg(*a.wiped)
                       : Text::tr("Сброс наработки лампы");
    case ActionKind::MarksReset:
        return Text::tr("Сброс максимальных отметок");
    case ActionKind::Saved:
        return Text::tr("Настройки сохранены в аппарате");
    case ActionKind::SaveFailed:
        return Text::tr("Сохранение настроек не удалось");
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new kind.
    // Until it has a case, its action would appear with a time and an empty text.
    return {};
}

void actions(PageWriter &w, const BallastReport &b)
{
    // The heading is printed before the check, so a visit without resets or saves says so instead
    // of leaving the section out.
    w.heading(Text::tr("Сбросы и сохранения"), 11);
    if (b.actions.empty()) {
        w.paragraph(Text::tr("Во время посещения не было."));
        return;
    }
    std::vector<Row> rows;
    for (const VisitAction &a : b.actions)
        rows.push_back({{dateText(a.wallMs), actionText(a)}, a.kind == ActionKind::SaveFailed});
    w.table({{Text::tr("Время")}, {Text::tr("Действие")}}, rows);
}

void settings(PageWriter &w, const BallastReport &b)
{
    w.heading(Text::tr("Настройки аппарата"), 11);
    const int changed = b.changedSettings();
    w.paragraph(changed
                    ? Text::tr("Изменено за посещение: %1 (выделены, «до → после»).").arg(changed)
                    : Text::tr("За посещение не изменялись."));
    const QLocale locale;
    // A value that was not read shows as a dash. A parity setting is worded as in the line
    // parameters; if parityFromCode() does not know the code, control falls through to the general
    // caption below.
    const auto value = [&](const SettingRow &r, const std::optional<std::uint16_t> &raw) {
        if (!raw)
            return QStringLiteral("—");
        if (r.setting->kind == Backup::ValueKind::Parity)
            if (const auto parity = parityFromCode(*raw))
                return LineWords::parity(*parity);
        return SettingCaptions::value(*r.setting, *raw, locale);
    };
    // The form's groups together, in the order the catalog first names each.
    std::vector<const SettingRow *> ordered;
    // Two passes gather the groups without sorting them: the first lists each group once, the
    // second collects its settings in their existing order. Settings of groups A, B, A, C come out
    // as A, A, B, C. The collected pointers lead into b.settings, which must not change while they
    // are in use.
    QStringList groups;
    for (const SettingRow &r : b.settings)
        if (!groups.contains(SettingCaptions::group(*r.setting)))
            groups << SettingCaptions::group(*r.setting);
    for (const QString &group : groups)
        for (const SettingRow &r : b.settings)
            if (SettingCaptions::group(*r.setting) == group)
                ordered.push_back(&r);
    std::vector<Row> rows;
    for (const SettingRow *row : ordered) {
        const SettingRow &r = *row;
        // An unchanged setting shows only its value after the visit; a changed one shows both, as
        // in "10 → 20", and its row is highlighted and bold.
        const QString shown = r.changed()
                                  ? value(r, r.before) + QStringLiteral(" → ") + value(r, r.after)
                                  : value(r, r.after);
        rows.push_back(
            {{SettingCaptions::group(*r.setting), SettingCaptions::caption(*r.setting), shown},
             r.changed(),
             r.changed()});
    }
    w.table({{Text::tr("Группа")}, {Text::tr("Настройка")}, {Text::tr("Значение")}}, rows);
}

// Starts at the cursor and leaves any page break before it to the caller. A ballast that did not
// answer goes through the same calls: readings() prints a sentence in place of its table, and the
// other sections decide for themselves what to print.
void ballastPages(PageWriter &w, const BallastReport &b)
{
    w.heading(ballastTitle(b));
    identity(w, b);
    readings(w, b);
    chart(w, b);
    actions(w, b);
    settings(w, b);
}

// ---- the visit and the reactor
// -------------------------------------------------------------------

void visitBlock(PageWriter &w, const VisitInfo &visit)
{
    w.heading(Text::tr("Отчёт о сервисном посещении"), 18);
    std::vector<Row> rows;
    // Pointers avoid copying the strings. Fields left empty still get a row here, unlike in the
    // running head, which drops them.
    const std::pair<const char *, const std::string *> fields[] = {
        {QT_TRANSLATE_NOOP("Report", "Компания"), &visit.company},
        {QT_TRANSLATE_NOOP("Report", "Инженер"), &visit.engineer},
        {QT_TRANSLATE_NOOP("Report", "Объект"), &visit.site},
        {QT_TRANSLATE_NOOP("Report", "Реактор или линия"), &visit.reactor},
    };
    for (const auto &[label, text] : fields)
        rows.push_back({{Text::tr(label), q(*text)}});
    rows.push_back({{Text::tr("Дата"), dateText(visit.wallMs)}});
    w.table({{Text::tr("Посещение")}, {QString()}}, rows);
    if (!visit.remark.empty()) {
        w.heading(Text::tr("Замечания"), 11);
        w.paragraph(q(visit.remark));
    }
}

void summaryPage(PageWriter &w, const Report &report)
{
    const std::vector<SummaryRow> rows = summaryRows(report);
    const int limit = report.visit.lampLifeHours;
    const auto past =
        std::count_if(rows.begin(), rows.end(), [](const SummaryRow &r) { return r.pastLimit; });
    // Counts the current flags only; a ballast with nothing but captured flags is not in this
    // number.
    const auto flagged = std::count_if(rows.begin(), rows.end(),
                                       [](const SummaryRow &r) { return !r.flags.empty(); });
    w.heading(Text::tr("Сводка по реактору"), 14);
    QString words = Text::tr("Аппаратов: %1. С ошибками: %2.").arg(rows.size()).arg(flagged);
    // With no limit set, pastLimit is false for every row, so the sentence is left out rather than
    // reporting zero worn lamps.
    if (limit > 0)
        words += QLatin1Char(' ') +
                 Text::tr("Ресурс лампы %1 ч выработан: %2 (выделены).").arg(limit).arg(past);
    w.paragraph(words);
    std::vector<Row> table;
    for (const SummaryRow &r : rows) {
        const BallastReport &b = *r.ballast;
        // Must come before the full row below, which dereferences b.end; an unanswered ballast has
        // none.
        if (!r.answered) {
            table.push_back({{QString::number(b.address), q(b.name), q(b.deviceType),
                              Text::tr("не отвечает")}});
            continue;
        }
        // The two marks are independent: the ground is for a lamp at or past its limit, bold for
        // current flags, and a row can have both. The casts lose nothing, since the hours and
        // minutes were 16-bit words before rowOf() widened them to int.
        table.push_back(
            {{QString::number(b.address), q(b.name), q(b.deviceType),
              stateText(b.end->values[Record::index(S::SystemState)]),
              DisplayFormat::timeText(std::uint16_t(r.lampHours), std::uint16_t(r.lampMinutes)),
              r.pastLimit ? Text::tr("выработан") : QString(),
              flagsText(b.end->values[Record::index(S::ErrorsFlags)]),
              flagsText(b.end->values[Record::index(S::CaptureErrorsFlags)])},
             r.pastLimit,
             !r.flags.empty()});
    }
    w.table({{Text::tr("Адрес"), Qt::AlignRight},
             {Text::tr("Имя")},
             {Text::tr("Тип")},
             {Text::tr("Состояние")},
             {Text::tr("Наработка"), Qt::AlignRight},
             {Text::tr("Ресурс")},
             {Text::tr("Ошибки")},
             {Text::tr("Зафикс.")}},
            table);
}

// Empty fields are skipped so that no two separators stand side by side: with only a site given,
// the head is the title, the site and the date.
QString runningHead(const VisitInfo &visit)
{
    QStringList parts{Text::tr("Отчёт о посещении")};
    for (const std::string *t : {&visit.company, &visit.site, &visit.reactor})
        if (!t->empty())
            parts << q(*t);
    parts << dateText(visit.wallMs);
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace

// Returns false if painting cannot start on the device or if progress asks to stop. The painter
// ends when this function returns, so the device must live at least that long.
bool paintReport(const Report &report, QPagedPaintDevice &device, const PageProgress &progress)
{
    QPainter painter;
    // A QPainter draws only after a successful begin(), so this comes before the PageWriter that
    // draws with it.
    if (!painter.begin(&device))
        return false;
    PageWriter w(painter, device, runningHead(report.visit));
    visitBlock(w, report.visit);
    const int total = static_cast<int>(report.ballasts.size());
    if (report.reactor)
        summaryPage(w, report);
    // A summary on its own has no ballast steps to count, so progress is told once that all is
    // done. Its answer still decides the result.
    if (report.reactor && report.summaryOnly)
        return !progress || progress(total, total);
    int done = 0;
    for (const BallastReport &b : report.ballasts) {
        if (report.reactor || done > 0)
            w.newPage();
        ballastPages(w, b);
        if (progress && !progress(++done, total))
            return false;
    }
    return true;
}

// Returns an empty string on success, otherwise a message for the user. QSaveFile writes to a
// temporary file and replaces the target only on commit(), so an interrupted or failed report
// leaves an earlier file at that path as it was.
QString writeReportPdf(const Report &report, const QString &path, const PageProgress &progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Text::tr("Не удалось создать файл «%1»: %2").arg(path, file.errorString());
    // The inner block destroys the writer before the file is committed or cancelled, as the writer
    // holds a pointer to the file and must not outlast its use.
    bool finished = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Left, top, right, bottom: A4's 210 by 297 mm leaves 180 by 273 mm to draw on.
        writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        // At 600 dots per inch a point is 600 / 72, about 8.33 device units. The page setup is
        // complete before painting starts, so the first page already has it.
        writer.setResolution(600);
        writer.setTitle(Text::tr("Отчёт о посещении"));
        writer.setCreator(QStringLiteral("UV VEXO Control"));
        finished = paintReport(report, writer, progress);
    }
    if (!finished) {
        file.cancelWriting();
        return Text::tr("Отчёт прерван.");
    }
    // Errors from earlier writes surface here too, so a full disk is reported even though the
    // drawing ran to its end. Both texts go into one arg() call, so a "%2" in the path is not
    // taken for a placeholder.
    if (!file.commit())
        return Text::tr("Не удалось записать файл «%1»: %2").arg(path, file.errorString());
    return {};
}

} // namespace Project2::Report
