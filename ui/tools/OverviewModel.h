// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BusPoller.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <map>
#include <vector>

namespace Project2 {

// The ballasts of one line as the overview's table shows them: one row each, in the order they
// were found, with the name the engineer gave it (editable). The state in the form's words and
// colour; a row with a flag, or of a ballast that no longer answers, is red. The lamp's hours
// carry the share of the rated life when one is set, amber near it and orange past it. Sorting
// goes by the figures (SortRole), not by their texts.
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
        Flags,
        CapturedFlags,
        LastGood,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ProblemRole = Qt::UserRole + 1;

    explicit OverviewModel(QObject *parent = nullptr);

    // The rows as the poller (or the sweep) has them now; rows of the same addresses are updated
    // in place, so the view keeps its selection.
    void setBallasts(std::vector<PolledBallast> ballasts);
    const std::vector<PolledBallast> &ballasts() const { return mRows; }
    // A flag shows, or the ballast is lost.
    static bool hasProblem(const PolledBallast &b);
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
    void allRowsChanged();

    std::vector<PolledBallast> mRows;
    std::map<int, QString> mNames;
    int mRatedLampHours = 0;
};

// «Только с неисправностями»: the rows with a flag or of a lost ballast.
class OverviewFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setProblemsOnly(bool on);

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    bool mProblemsOnly = false;
};

} // namespace Project2
