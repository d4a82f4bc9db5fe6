// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/VisitChart.h"

#include "record/Thinning.h"
#include "texts/DisplayFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace Project2::Report {

namespace {
// Draws a visit's recording as a state band, a stack of line charts, event marks, a time axis and
// a legend. paintVisitChart divides the area and passes one TimeAxis to the drawing helpers, so
// the same moment falls on the same x in the band, lanes and marks. The helpers set their own pens
// and share the font chosen by paintVisitChart, which saves and restores the painter around them.
// Sizes are written in points and multiplied by `unit`.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Report)
};

using Record::EventKind;
using Record::S;

struct Lane
{
    S series;
    // Multiplies the raw register value: 450 mA times 0.001 is drawn as 0.45 A. minimumSpan is in
    // the scaled unit.
    double scale;
    // Held untranslated, since the table is built once and may precede the installing of a
    // translator; drawLane translates it when drawing. The "Report" context must match the one
    // declared in Text.
    const char *label;
    QColor colour;
    double minimumSpan; // the mains' few volts of noise are no full-height zigzag
};

// The same series, colours and spans as the trends window's charts.
const Lane Lanes[] = {
    {S::ACVoltage_V, 1.0, QT_TRANSLATE_NOOP("Report", "Напряжение сети, В"),
     QColor(0x1F, 0x77, 0xB4), 20},
    {S::LoadACPower_Wt, 1.0, QT_TRANSLATE_NOOP("Report", "Мощность, Вт"), QColor(0xD6, 0x27, 0x28),
     20},
    {S::LampCurrent_mA, 0.001, QT_TRANSLATE_NOOP("Report", "Ток лампы, А"),
     QColor(0x2C, 0xA0, 0x2C), 0.5},
    {S::Temperature_Deg, 1.0, QT_TRANSLATE_NOOP("Report", "Температура, °C"),
     QColor(0xFF, 0x7F, 0x0E), 10},
};

constexpr double BandHeight = 14; // points
constexpr double LabelWidth = 46;
constexpr double AxisHeight = 14;
constexpr double LegendHeight = 14;

QColor eventColour(EventKind kind)
{
    switch (kind) {
    case EventKind::FlagSet:
    case EventKind::CapturedSet:
    case EventKind::LinkLost:
        return QColor(0xC0, 0x20, 0x20);
    case EventKind::Write:
        return QColor(0x30, 0x50, 0xC0);
    case EventKind::Save:
        return QColor(0x10, 0x90, 0x30);
    case EventKind::Cleared:
        return QColor(0xE0, 0x80, 0x00);
    // An invalid colour tells drawEvents to leave the event out, so a new kind stays unmarked
    // until it gets a case here.
    default:
        return {};
    }
}

QColor stateColour(int code)
{
    // Must come before the cast below, which would turn -1 into 65535 and look it up as a state.
    if (code < 0)
        return QColor(0xE8, 0xE8, 0xE8);
    const auto look = DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood,
                                                     static_cast<std::uint16_t>(code));
    if (!look)
        return QColor(0xD0, 0xD0, 0xD0);
    // The state area's colour, washed out so that a band the lines are read against stays light.
    const QColor c = DisplayFormat::colourOf(look->colour, QPalette());
    // Keeps two fifths of each channel's distance from white: 0 becomes 255 - 102 = 153, and 255
    // stays 255.
    const auto wash = [](int channel) { return 255 - (255 - channel) * 2 / 5; };
    return QColor(wash(c.red()), wash(c.green()), wash(c.blue()));
}

struct TimeAxis
{
    double fromS, toS, left, width;
    // Maps seconds linearly to device units: from 100 to 200 s with left 46 and width 400, second
    // 150 lands at 246. toS must be greater than fromS, which paintVisitChart ensures.
    double x(double s) const { return left + (s - fromS) / (toS - fromS) * width; }
};

void drawBand(QPainter &p, const QRectF &r, const TimeAxis &t, const Record::SampleRing &ring)
{
    const auto spans =
        Record::stateSpans(ring, std::int64_t(t.fromS * 1000), std::int64_t(t.toS * 1000));
    for (const Record::StateSpan &s : spans) {
        // The least width of 0.1 device units keeps a state that begins and ends at the same x
        // from becoming an empty rectangle.
        const double x0 = t.x(s.fromMs / 1000.0), x1 = std::max(t.x(s.toMs / 1000.0), x0 + 0.1);
        p.fillRect(QRectF(x0, r.top(), x1 - x0, r.height()), stateColour(s.code));
    }
    p.setPen(Qt::gray);
    p.drawRect(r);
}

void drawLane(QPainter &p, const QRectF &plot, const QRectF &label, double unit, const TimeAxis &t,
              const Record::SampleRing &ring, const Lane &lane)
{
    // Asks for one column per point of width, not per device unit, so the amount of detail does
    // not grow with the device's resolution.
    const auto points =
        Record::thin(ring, Record::index(lane.series), std::int64_t(t.fromS * 1000),
                     std::int64_t(t.toS * 1000), int(plot.width() / unit), lane.scale);
    double low = INFINITY, high = -INFINITY;
    for (const Record::Point &pt : points)
        if (!std::isnan(pt.y)) {
            low = std::min(low, pt.y);
            high = std::max(high, pt.y);
        }
    // Still infinite when the lane has no value at all; the span rule below then gives a finite
    // scale around 0.
    if (!std::isfinite(low))
        low = high = 0;
    // Widens a narrow range evenly about its middle: temperatures of 40 to 42 with a span of 10
    // are drawn on 36 to 46. It also keeps high - low above zero, which y() divides by.
    if (high - low < lane.minimumSpan) {
        const double mid = (low + high) / 2;
        low = mid - lane.minimumSpan / 2;
        high = mid + lane.minimumSpan / 2;
    }
    const auto y = [&](double v) {
        return plot.bottom() - (v - low) / (high - low) * plot.height();
    };
    QPainterPath path;
    bool pen = false;
    for (const Record::Point &pt : points) {
        // NaN marks a break. Lifting the pen makes the next value start a new stretch, so no line
        // is drawn across the missing time.
        if (std::isnan(pt.y)) {
            pen = false;
            continue;
        }
        const QPointF at(t.x(pt.x), y(pt.y));
        pen ? path.lineTo(at) : path.moveTo(at);
        pen = true;
    }
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 0.4 * unit));
    p.drawRect(plot);
    p.setPen(QPen(lane.colour, 0.5 * unit));
    p.drawPath(path);
    p.setPen(Qt::black);
    // Scaled lanes need the decimals: a current of 0.45 A would otherwise be labelled 0.
    const int decimals = lane.scale < 1 ? 2 : 0;
    p.drawText(QRectF(label.left(), plot.top(), label.width() - 3 * unit, 10 * unit),
               Qt::AlignRight | Qt::AlignTop, QLocale().toString(high, 'f', decimals));
    p.drawText(QRectF(label.left(), plot.bottom() - 10 * unit, label.width() - 3 * unit, 10 * unit),
               Qt::AlignRight | Qt::AlignBottom, QLocale().toString(low, 'f', decimals));
    // The lane's name on a white ground, so that the line does not cross it.
    const QString name = Text::tr(lane.label);
    const QRectF nameBox(plot.left() + 2 * unit, plot.top() + 1 * unit,
                         p.fontMetrics().horizontalAdvance(name) + 4 * unit, 10 * unit);
    // Drawn after the curve so that it covers it; the slight transparency leaves a trace of the
    // line visible.
    p.fillRect(nameBox, QColor(255, 255, 255, 220));
    p.setPen(lane.colour.darker(130));
    p.drawText(nameBox, Qt::AlignCenter, name);
}

void drawTimes(QPainter &p, const QRectF &r, double unit, const TimeAxis &t)
{
    const double span = t.toS - t.fromS;
    const int ticks = 6;
    const QString format =
        span > 2 * 86400 ? QStringLiteral("dd.MM HH:mm") : QStringLiteral("HH:mm:ss");
    // Six intervals make seven labels. The first is aligned to the left edge and the last to the
    // right one, so that neither sticks out of the axis; the others are centred on their time.
    for (int i = 0; i <= ticks; ++i) {
        const double s = t.fromS + span * i / ticks;
        const QString text =
            QDateTime::fromMSecsSinceEpoch(std::int64_t(s * 1000)).toString(format);
        const double x = t.x(s);
        const Qt::Alignment align = i == 0       ? Qt::AlignLeft
                                    : i == ticks ? Qt::AlignRight
                                                 : Qt::AlignHCenter;
        const double w = 80 * unit;
        const double left = i == 0 ? x : i == ticks ? x - w : x - w / 2;
        p.drawText(QRectF(left, r.top(), w, r.height()), align | Qt::AlignVCenter, text);
    }
}

void drawEvents(QPainter &p, const QRectF &r, double unit, const TimeAxis &t,
                const std::vector<Record::Event> &events)
{
    for (const Record::Event &e : events) {
        const QColor colour = eventColour(e.kind);
        const double s = e.timeMs / 1000.0;
        // Events outside the recorded time would be drawn beyond the plot's edges, so they are
        // skipped.
        if (!colour.isValid() || s < t.fromS || s > t.toS)
            continue;
        p.setPen(QPen(colour, 0.5 * unit, Qt::DashLine));
        p.drawLine(QPointF(t.x(s), r.top()), QPointF(t.x(s), r.bottom()));
    }
}

void drawLegend(QPainter &p, const QRectF &r, double unit)
{
    // The red sample is taken from FlagSet, but drawEvents uses the same red for CapturedSet and
    // LinkLost.
    const std::pair<EventKind, const char *> items[] = {
        {EventKind::FlagSet, QT_TRANSLATE_NOOP("Report", "ошибка")},
        {EventKind::Write, QT_TRANSLATE_NOOP("Report", "запись настройки")},
        {EventKind::Save, QT_TRANSLATE_NOOP("Report", "сохранение")},
        {EventKind::Cleared, QT_TRANSLATE_NOOP("Report", "сброс")},
    };
    double x = r.left();
    for (const auto &[kind, words] : items) {
        p.setPen(QPen(eventColour(kind), 1.2 * unit, Qt::DashLine));
        p.drawLine(QPointF(x, r.center().y()), QPointF(x + 14 * unit, r.center().y()));
        p.setPen(Qt::black);
        const QString text = Text::tr(words);
        p.drawText(QRectF(x + 17 * unit, r.top(), 120 * unit, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        // Each step depends on the translated text's width, so the items stay apart in any
        // language.
        x += 17 * unit + p.fontMetrics().horizontalAdvance(text) + 14 * unit;
    }
}

} // namespace

void paintVisitChart(QPainter &p, const QRectF &area, double unit, const BallastReport &b)
{
    if (!b.recording || b.recording->size() < 2)
        return;
    const Record::SampleRing &ring = *b.recording;
    TimeAxis t{ring.timeMs(0) / 1000.0, ring.timeMs(ring.size() - 1) / 1000.0,
               area.left() + LabelWidth * unit, area.width() - LabelWidth * unit};
    // Samples with one and the same time would make TimeAxis divide by zero; the axis then covers
    // one second.
    if (t.toS <= t.fromS)
        t.toS = t.fromS + 1;
    p.save();
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(7);
    p.setFont(f);
    const QRectF band(t.left, area.top(), t.width, BandHeight * unit);
    drawBand(p, band, t, ring);
    const double lanesTop = band.bottom() + 4 * unit;
    // With a height of 330 points, 14 + 4 + 14 + 14 are set aside and 284 remain: 71 per lane, of
    // which 67 are plot and 4 a gap.
    const double lanesHeight = area.height() - (BandHeight + 4 + AxisHeight + LegendHeight) * unit;
    const double laneHeight = lanesHeight / std::size(Lanes);
    for (std::size_t i = 0; i < std::size(Lanes); ++i) {
        const QRectF plot(t.left, lanesTop + i * laneHeight, t.width, laneHeight - 4 * unit);
        const QRectF label(area.left(), plot.top(), LabelWidth * unit, plot.height());
        drawLane(p, plot, label, unit, t, ring, Lanes[i]);
    }
    // Reaches from the top of the band to the bottom of the last plot, without the gap after it.
    // Drawing the events after the lanes puts their marks over the curves.
    const QRectF all(t.left, area.top(), t.width, lanesTop + lanesHeight - area.top() - 4 * unit);
    drawEvents(p, all, unit, t, b.events);
    p.setPen(Qt::black);
    drawTimes(p, QRectF(t.left, all.bottom(), t.width, AxisHeight * unit), unit, t);
    drawLegend(p, QRectF(t.left, all.bottom() + AxisHeight * unit, t.width, LegendHeight * unit),
               unit);
    p.restore();
}

} // namespace Project2::Report
