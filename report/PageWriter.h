// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;

namespace Project2::Report {

// Lays a report out top to bottom on the pages of a PDF writer or a printer: a running head and
// page number on every page, headings, paragraphs and tables that move to a new page when they
// do not fit. A table's columns are as wide as their contents ask, within the page: a cell that
// does not fit its column wraps onto more lines, so no text is ever cut or clipped. Sizes are
// given in points whatever the device's resolution.
class PageWriter
{
public:
    PageWriter(QPainter &painter, QPagedPaintDevice &device, QString runningHead);

    struct Column
    {
        QString title;
        Qt::Alignment align = Qt::AlignLeft;
    };
    struct Row
    {
        QStringList cells;
        bool highlight = false; // a light red ground: what the reader must not miss
        bool bold = false;
    };

    void newPage();
    void heading(const QString &text, double size = 14);
    void paragraph(const QString &text, double size = 9);
    void table(const std::vector<Column> &columns, const std::vector<Row> &rows);
    // A block of `height` points at the cursor, on this page if it fits, for a drawing.
    QRectF reserve(double height);
    void space(double points);
    // A new page unless `points` more fit on this one: a heading stays with what it introduces.
    void keep(double points);

    double unit() const { return mUnit; } // device units per point
    QFont font(double size, bool bold = false) const;
    QPainter &painter() { return mPainter; }

private:
    void beginPage();
    void ensure(double points);
    double width() const;
    double rowHeight(const QFont &font) const;
    // How wide each column of a table is, in device units: what its widest cell asks for, or
    // where that does not fit the page, at least its longest word and the rest shared out.
    std::vector<double> columnWidths(const std::vector<Column> &columns,
                                     const std::vector<Row> &rows) const;
    // One row's cells drawn at the cursor, each wrapped within its column; its height.
    double cellsHeight(const QStringList &cells, const std::vector<double> &widths,
                       const QFont &font) const;
    void drawCells(const QStringList &cells, const std::vector<Column> &columns,
                   const std::vector<double> &widths, const QFont &font, double height);
    void tableHeader(const std::vector<Column> &columns, const std::vector<double> &widths);

    QPainter &mPainter;
    QPagedPaintDevice &mDevice;
    QString mRunningHead;
    double mUnit = 1;
    double mPageHeight = 0; // device units
    double mY = 0;          // device units
    int mPage = 0;
};

} // namespace Project2::Report
