// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/PageWriter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>

namespace Project2::Report {

namespace {
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Report)
};

constexpr double HeadHeight = 22; // points: the running head and its rule
constexpr double FootHeight = 16;
const QColor Rule(0x90, 0x90, 0x90);
const QColor HighlightGround(0xF8, 0xD7, 0xD7);
const QColor HeaderGround(0xE4, 0xE9, 0xF2);
} // namespace

PageWriter::PageWriter(QPainter &painter, QPagedPaintDevice &device, QString runningHead)
    : mPainter(painter)
    , mDevice(device)
    , mRunningHead(std::move(runningHead))
{
    mUnit = device.logicalDpiY() / 72.0;
    mPageHeight = device.pageLayout().paintRectPoints().height() * mUnit;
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
    return QFontMetricsF(f, &mDevice).height() * 1.45;
}

void PageWriter::beginPage()
{
    ++mPage;
    const QFont small = font(7.5);
    mPainter.setFont(small);
    mPainter.setPen(Qt::darkGray);
    const double head = HeadHeight * mUnit;
    mPainter.drawText(QRectF(0, 0, width(), head * 0.7), Qt::AlignLeft | Qt::AlignVCenter,
                      mRunningHead);
    mPainter.setPen(QPen(Rule, 0.5 * mUnit));
    mPainter.drawLine(QPointF(0, head * 0.75), QPointF(width(), head * 0.75));
    mPainter.setPen(Qt::darkGray);
    mPainter.drawText(QRectF(0, mPageHeight - FootHeight * mUnit, width(), FootHeight * mUnit),
                      Qt::AlignRight | Qt::AlignBottom, Text::tr("Стр. %1").arg(mPage));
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
    mY += points * mUnit;
}

void PageWriter::heading(const QString &text, double size)
{
    const QFont f = font(size, true);
    // A heading never ends a page alone: it keeps a few lines of what follows with it.
    ensure(rowHeight(f) + 4 * rowHeight(font(9)));
    mPainter.setFont(f);
    mPainter.setPen(QColor(0x1F, 0x3A, 0x68));
    mPainter.drawText(QRectF(0, mY, width(), rowHeight(f)), Qt::AlignLeft | Qt::AlignVCenter, text);
    mPainter.setPen(Qt::black);
    mY += rowHeight(f);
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

void PageWriter::tableHeader(const std::vector<Column> &columns)
{
    const QFont f = font(8, true);
    const double h = rowHeight(f);
    mPainter.fillRect(QRectF(0, mY, width(), h), HeaderGround);
    mPainter.setFont(f);
    double x = 0;
    const double pad = 3 * mUnit;
    for (const Column &c : columns) {
        const double w = c.width * width();
        mPainter.drawText(QRectF(x + pad, mY, w - 2 * pad, h), c.align | Qt::AlignVCenter, c.title);
        x += w;
    }
    mY += h;
}

void PageWriter::table(const std::vector<Column> &columns, const std::vector<Row> &rows)
{
    const QFont regular = font(8.5), bold = font(8.5, true);
    const double h = rowHeight(regular);
    const double pad = 3 * mUnit;
    ensure(2 * h);
    tableHeader(columns);
    for (const Row &row : rows) {
        if (mY + h > mPageHeight - FootHeight * mUnit) {
            newPage();
            tableHeader(columns);
        }
        if (row.highlight)
            mPainter.fillRect(QRectF(0, mY, width(), h), HighlightGround);
        mPainter.setFont(row.bold ? bold : regular);
        double x = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const double w = columns[i].width * width();
            const QString cell =
                i < static_cast<std::size_t>(row.cells.size()) ? row.cells[int(i)] : QString();
            const QFontMetricsF metrics(row.bold ? bold : regular, &mDevice);
            mPainter.drawText(QRectF(x + pad, mY, w - 2 * pad, h),
                              columns[i].align | Qt::AlignVCenter,
                              metrics.elidedText(cell, Qt::ElideRight, w - 2 * pad));
            x += w;
        }
        mY += h;
        mPainter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 0.4 * mUnit));
        mPainter.drawLine(QPointF(0, mY), QPointF(width(), mY));
        mPainter.setPen(Qt::black);
    }
    mY += 6 * mUnit;
}

QRectF PageWriter::reserve(double height)
{
    ensure(height * mUnit);
    const QRectF block(0, mY, width(), height * mUnit);
    mY += height * mUnit;
    return block;
}

} // namespace Project2::Report
