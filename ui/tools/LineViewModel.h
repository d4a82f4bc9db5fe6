// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/FrameLog.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace Project2 {

// What the line view shows of the captured frames; changing it never touches the capture.
struct LineViewFilter
{
    bool errorsOnly = false;
    std::optional<std::uint8_t> function; // 03, 04, 06
    // Register numbers as the tool says them (30001…, 40001…), both ends included: a frame
    // passes when any register it reads or writes lies within.
    std::optional<int> firstRegister;
    std::optional<int> lastRegister;

    bool active() const { return errorsOnly || function || firstRegister || lastRegister; }
    bool passes(const LineFrame &frame) const;
};

// The frames of a FrameLog as table rows, taken in batches by sequence number. The rows share
// the log's frames (no second copy); the model keeps at most the log's capacity of them.
class LineViewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Time, Gap, Direction, Hex, Decoding, Outcome, ColumnCount };

    explicit LineViewModel(const FrameLog &log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes what the log captured since the last batch (at most `limit` frames); returns the
    // number of rows added.
    int takeNewFrames(std::size_t limit);
    // Forgets the rows shown so far; the capture and its statistics go on.
    void clear();
    void setFilter(const LineViewFilter &filter);
    const LineViewFilter &filter() const { return mFilter; }

    const LineFrame &frameAt(int row) const { return *mShown[static_cast<std::size_t>(row)]; }
    // One line of text for a row, as copied and saved: in the window's language, the access
    // codes' bytes left out.
    static QString rowText(const LineFrame &frame);
    static QString outcomeText(LineFrame::Outcome outcome);

private:
    const FrameLog &mLog;
    std::uint64_t mLastTaken = 0;
    std::deque<std::shared_ptr<const LineFrame>> mTaken; // every frame taken since the clear
    std::deque<std::shared_ptr<const LineFrame>> mShown; // those the filter passes
    LineViewFilter mFilter;
};

} // namespace Project2
