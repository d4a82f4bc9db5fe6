// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BusPoller.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <map>
#include <optional>
#include <vector>

namespace Project2 {

// The ballasts of one line as the overview's table shows them: one row each, in the order they
// were found, with the name the engineer gave it (editable). The state in the form's words and
// colour; a row with a flag, or of a ballast that no longer answers, is red. The share of the
// rated life has a column of its own when one is set, the lamp's hours amber near it and orange
// past it. Sorting goes by the figures (SortRole), not by their texts.
//
// Rows are updated in place, taken away and added one by one, never reset: an editor open on a
// name stays open through the reading. While the line is closed the rows keep their last values
// and times, greyed: a ballast nobody can ask is not one that does not answer.
class OverviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Address,
        Name,
        Type,
        Firmware,
        State,
        MainsVoltage,
        Power,
        LampCurrent,
        Temperature,
        LampHours,
        LampShare,
        Flags,
        CapturedFlags,
        LastGood,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ProblemRole = Qt::UserRole + 1;
    // The share of the rated life (1.0 at the rated hours), or nothing without one.
    static constexpr int LampShareRole = Qt::UserRole + 2;

    explicit OverviewModel(QObject *parent = nullptr);

    // The rows as the poller (or the sweep) has them now; rows of the same addresses are updated
    // in place, so the view keeps its selection.
    void setBallasts(std::vector<PolledBallast> ballasts);
    const std::vector<PolledBallast> &ballasts() const { return mRows; }
    // A flag shows, or the ballast is lost (never while the line is closed).
    bool hasProblem(const PolledBallast &b) const;
    void setLineClosed(bool closed);
    bool lineClosed() const { return mLineClosed; }
    const PolledBallast *ballastAt(int address) const;

    void setNames(std::map<int, QString> names);
    QString name(int address) const;
    const std::map<int, QString> &names() const { return mNames; }
    // 0: no rated life set, no share shown.
    void setRatedLampHours(int hours);
    int ratedLampHours() const { return mRatedLampHours; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The engineer named a ballast in the table (the name already cleaned).
    void nameEdited(int address, const QString &name);

private:
    QVariant display(const PolledBallast &b, int column) const;
    QVariant sortValue(const PolledBallast &b, int column) const;
    QVariant background(const PolledBallast &b, int column) const;
    QString lampHoursText(const PolledBallast &b) const;
    std::optional<double> lampShare(const PolledBallast &b) const;
    QVariant foreground(const PolledBallast &b, int column) const;
    QVariant toolTip(const PolledBallast &b, int column) const;
    bool lost(const PolledBallast &b) const { return b.lost && !mLineClosed; }
    void allRowsChanged();
    void removeRowsNotIn(const std::vector<PolledBallast> &ballasts);

    std::vector<PolledBallast> mRows;
    std::map<int, QString> mNames;
    int mRatedLampHours = 0;
    bool mLineClosed = false;
};

// «Только с неисправностями»: the rows with a flag or of a lost ballast. «Лампы к замене»: the
// rows whose lamp is at or past the share of the rated life the engineer set. Both on: either.
class OverviewFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setProblemsOnly(bool on);
    // `percent` of the rated life; nothing: the filter is off.
    void setLampsFrom(std::optional<int> percent);

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    bool mProblemsOnly = false;
    std::optional<int> mLampsFrom;
};

} // namespace Project2
