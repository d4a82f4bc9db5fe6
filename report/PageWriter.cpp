// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/PageWriter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <algorithm>
#include <numeric>

namespace Project2::Report {

namespace {
// Lays out headings, paragraphs and tables from top to bottom on a paged device, turning pages as
// they fill. The shared state is mY, the height in device units where the next block starts; each
// block asks ensure() for room, draws at mY and moves it down. Sizes given in points are
// multiplied by mUnit. For a table, columnWidths() fixes the widths once, cellsHeight() measures a
// row and drawCells() paints it; these must agree on fonts, padding and wrapping, or text would
// not fit the height measured for it.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Report)
};

constexpr double HeadHeight = 22; // points: the running head and its rule
constexpr double FootHeight = 16;
const QColor Rule(0x90, 0x90, 0x90);
const QColor HighlightGround(0xF8, 0xD7, 0xD7);
const QColor HeaderGround(0xE4, 0xE9, 0xF2);
constexpr double CellPad = 3; // points between a cell's text and its column's edges

// Splits at plain spaces only, so a value joined by other characters counts as one word. Empty
// text gives 0.
double longestWord(const QFontMetricsF &metrics, const QString &text)
{
    double longest = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    return longest;
}

QStringList titlesOf(const std::vector<PageWriter::Column> &columns)
{
    QStringList titles;
    for (const PageWriter::Column &c : columns)
        titles << c.title;
    return titles;
}

// A cell wraps between words; a word longer than its whole column breaks where it must.
int wrapFlag(const QFontMetricsF &metrics, const QString &text, double width)
{
    return longestWord(metrics, text) <= width ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}
} // namespace

PageWriter::PageWriter(QPainter &painter, QPagedPaintDevice &device, QString runningHead)
    : mPainter(painter)
    , mDevice(device)
    , mRunningHead(std::move(runningHead))
{
    // A point is 1/72 inch: at 600 dpi one point is about 8.33 device units.
    mUnit = device.logicalDpiY() / 72.0;
    mPageHeight = device.pageLayout().paintRectPoints().height() * mUnit;
    // Needs mUnit and mPageHeight set, and draws at once, so the painter must already be active on
    // the device.
    beginPage();
}

QFont PageWriter::font(double size, bool bold) const
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

double PageWriter::width() const
{
    return mDevice.pageLayout().paintRectPoints().width() * mUnit;
}

double PageWriter::rowHeight(const QFont &f) const
{
    // Measured against the device, since metrics for the screen's resolution would not match what
    // is drawn.
    return QFontMetricsF(f, &mDevice).height() * 1.45;
}

void PageWriter::beginPage()
{
    ++mPage;
    const QFont small = font(7.5);
    mPainter.setFont(small);
    mPainter.setPen(Qt::darkGray);
    // Of the 22 points, the text takes the upper 15.4, the rule lies at 16.5 and the body starts
    // at 22.
    const double head = HeadHeight * mUnit;
    mPainter.drawText(QRectF(0, 0, width(), head * 0.7), Qt::AlignLeft | Qt::AlignVCenter,
                      mRunningHead);
    mPainter.setPen(QPen(Rule, 0.5 * mUnit));
    mPainter.drawLine(QPointF(0, head * 0.75), QPointF(width(), head * 0.75));
    mPainter.setPen(Qt::darkGray);
    mPainter.drawText(QRectF(0, mPageHeight - FootHeight * mUnit, width(), FootHeight * mUnit),
                      Qt::AlignRight | Qt::AlignBottom, Text::tr("Стр. %1").arg(mPage));
    // Paragraphs and table cells set no pen of their own, so each method that changes it puts
    // black back.
    mPainter.setPen(Qt::black);
    mY = head;
}

void PageWriter::newPage()
{
    mDevice.newPage();
    beginPage();
}

void PageWriter::ensure(double height)
{
    if (mY + height > mPageHeight - FootHeight * mUnit)
        newPage();
}

void PageWriter::keep(double points)
{
    ensure(points * mUnit);
}

void PageWriter::space(double points)
{
    // Makes no page check; the next block's ensure() sees the moved mY and turns the page if
    // needed.
    mY += points * mUnit;
}

void PageWriter::heading(const QString &text, double size)
{
    const QFont f = font(size, true);
    const QFontMetricsF metrics(f, &mDevice);
    // A long heading (a ballast's name) goes on over more lines, as a cell does.
    const int wrap = wrapFlag(metrics, text, width());
    // Half of what a row is taller than its text, put above and below: text 10 high has a row of
    // 14.5 and a lead of 2.25.
    const double lead = (rowHeight(f) - metrics.height()) / 2;
    const double h =
        metrics.boundingRect(QRectF(0, 0, width(), 1e9), wrap, text).height() + 2 * lead;
    // A heading never ends a page alone: it keeps a few lines of what follows with it.
    ensure(h + 4 * rowHeight(font(9)));
    // Set after ensure(), because a page turn leaves the small running-head font on the painter.
    mPainter.setFont(f);
    mPainter.setPen(QColor(0x1F, 0x3A, 0x68));
    mPainter.drawText(QRectF(0, mY + lead, width(), h - 2 * lead), Qt::AlignLeft | wrap, text);
    mPainter.setPen(Qt::black);
    mY += h;
}

void PageWriter::paragraph(const QString &text, double size)
{
    const QFont f = font(size);
    const QRectF bounds =
        QFontMetricsF(f, &mDevice).boundingRect(QRectF(0, 0, width(), 1e9), Qt::TextWordWrap, text);
    ensure(bounds.height());
    mPainter.setFont(f);
    mPainter.drawText(QRectF(0, mY, width(), bounds.height()), Qt::TextWordWrap, text);
    mY += bounds.height() + 3 * mUnit;
}

// Makes no room for itself: table() has to check the space or turn the page first.
void PageWriter::tableHeader(const std::vector<Column> &columns, const std::vector<double> &widths)
{
    const QFont f = font(8, true);
    const QStringList titles = titlesOf(columns);
    const double h = cellsHeight(titles, widths, f);
    mPainter.fillRect(QRectF(0, mY, width(), h), HeaderGround);
    drawCells(titles, columns, widths, f, h);
    mY += h;
}

std::vector<double> PageWriter::columnWidths(const std::vector<Column> &columns,
                                             const std::vector<Row> &rows) const
{
    const std::size_t n = columns.size();
    // A hair over the text itself, so that rounding never wraps a cell measured to fit.
    const double pad = 2 * CellPad * mUnit + 0.5 * mUnit;
    // `natural` is the width of a column on one line, `least` that of its longest word. Both start
    // at the padding, so an empty column still has a width.
    std::vector<double> natural(n, pad), least(n, pad);
    const auto measure = [&](const QStringList &cells, const QFont &f) {
        const QFontMetricsF metrics(f, &mDevice);
        for (std::size_t i = 0; i < n && i < static_cast<std::size_t>(cells.size()); ++i) {
            const QString &cell = cells[qsizetype(i)];
            natural[i] = std::max(natural[i], metrics.horizontalAdvance(cell) + pad);
            least[i] = std::max(least[i], longestWord(metrics, cell) + pad);
        }
    };
    // These have to be the fonts the cells are drawn in, or a cell measured to fit could wrap.
    measure(titlesOf(columns), font(8, true));
    for (const Row &row : rows)
        measure(row.cells, font(8.5, row.bold));

    const double page = width();
    const double wanted = std::accumulate(natural.begin(), natural.end(), 0.0);
    const double shortest = std::accumulate(least.begin(), least.end(), 0.0);
    std::vector<double> widths(n);
    // Natural widths of 100 and 300 on a page of 500 become 125 and 375.
    if (wanted <= page) {
        // Everything fits on one line: the room left over goes to each column by its width.
        for (std::size_t i = 0; i < n; ++i)
            widths[i] = natural[i] * page / wanted;
    } else if (shortest >= page) {
        // Not even the longest words fit side by side: they break where they must.
        for (std::size_t i = 0; i < n; ++i)
            widths[i] = least[i] * page / shortest;
    } else {
        // The narrow columns (a number, a time) stay on one line; each of the others keeps its
        // longest word whole, and what is left goes to them by how much more they would need.
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
        // `left` is the width not yet given out, `leastLeft` the sum of the least widths of the
        // columns still waiting.
        double left = page, leastLeft = shortest;
        std::size_t k = 0;
        for (; k < n; ++k) {
            const std::size_t i = order[k];
            const double fair = left / double(n - k);
            // Going from narrow to wide, stops at the first column that wants more than an equal
            // share of the rest, or that would leave the others too little for their longest
            // words.
            if (natural[i] > fair || left - natural[i] < leastLeft - least[i])
                break;
            widths[i] = natural[i];
            left -= natural[i];
            leastLeft -= least[i];
        }
        double need = 0;
        for (std::size_t j = k; j < n; ++j)
            need += natural[order[j]] - least[order[j]];
        for (std::size_t j = k; j < n; ++j) {
            const std::size_t i = order[j];
            const double spare = left - leastLeft;
            // Page 500, natural 60, 280, 680, least 40, 80, 80: the first column takes 60, leaving
            // 440, of which 160 is spoken for. The spare 280 is split 200 to 600, giving 150 and
            // 290, and the three fill the page.
            widths[i] = least[i] + (need > 0 ? (natural[i] - least[i]) * spare / need : 0);
        }
    }
    return widths;
}

double PageWriter::cellsHeight(const QStringList &cells, const std::vector<double> &widths,
                               const QFont &f) const
{
    const QFontMetricsF metrics(f, &mDevice);
    // Starts at one line, so a row of empty cells keeps its height.
    double text = metrics.height();
    for (std::size_t i = 0; i < widths.size() && i < static_cast<std::size_t>(cells.size()); ++i) {
        const QString &cell = cells[qsizetype(i)];
        const double inner = widths[i] - 2 * CellPad * mUnit;
        text = std::max(
            text,
            metrics.boundingRect(QRectF(0, 0, inner, 1e9), wrapFlag(metrics, cell, inner), cell)
                .height());
    }
    // The extra row spacing is added once for the whole cell, not per wrapped line; drawCells()
    // puts half of it above the text.
    return text + (rowHeight(f) - metrics.height());
}

void PageWriter::drawCells(const QStringList &cells, const std::vector<Column> &columns,
                           const std::vector<double> &widths, const QFont &f, double height)
{
    mPainter.setFont(f);
    const QFontMetricsF metrics(f, &mDevice);
    const double pad = CellPad * mUnit;
    const double lead = (rowHeight(f) - metrics.height()) / 2;
    double x = 0;
    // Goes by columns, not cells: a short row gets empty cells, extra cells are ignored, and
    // `widths` needs an entry for each column.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QString cell =
            i < static_cast<std::size_t>(cells.size()) ? cells[qsizetype(i)] : QString();
        const double inner = widths[i] - 2 * pad;
        mPainter.drawText(QRectF(x + pad, mY + lead, inner, height - 2 * lead),
                          columns[i].align | Qt::AlignTop | wrapFlag(metrics, cell, inner), cell);
        x += widths[i];
    }
}

void PageWriter::table(const std::vector<Column> &columns, const std::vector<Row> &rows)
{
    // Computed once over all rows, so the columns line up on each page the table runs over.
    const std::vector<double> widths = columnWidths(columns, rows);
    const QFont regular = font(8.5), bold = font(8.5, true);
    const double bottom = mPageHeight - FootHeight * mUnit;
    const auto heightOf = [&](const Row &row) {
        return cellsHeight(row.cells, widths, row.bold ? bold : regular);
    };
    // The header never ends a page without a row under it.
    ensure(cellsHeight(titlesOf(columns), widths, font(8, true)) +
           (rows.empty() ? 0 : heightOf(rows.front())));
    tableHeader(columns, widths);
    for (const Row &row : rows) {
        const double h = heightOf(row);
        // Tested here and not through ensure(), because a new page must repeat the header before
        // the row.
        if (mY + h > bottom) {
            newPage();
            tableHeader(columns, widths);
        }
        // The ground is filled first, as it would cover text already drawn.
        if (row.highlight)
            mPainter.fillRect(QRectF(0, mY, width(), h), HighlightGround);
        drawCells(row.cells, columns, widths, row.bold ? bold : regular, h);
        mY += h;
        mPainter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 0.4 * mUnit));
        mPainter.drawLine(QPointF(0, mY), QPointF(width(), mY));
        mPainter.setPen(Qt::black);
    }
    mY += 6 * mUnit;
}

// Takes points but returns device units. mY is already past the block, so the caller can draw in
// it before or after writing more on this page.
QRectF PageWriter::reserve(double height)
{
    ensure(height * mUnit);
    const QRectF block(0, mY, width(), height * mUnit);
    mY += height * mUnit;
    return block;
}

} // namespace Project2::Report
