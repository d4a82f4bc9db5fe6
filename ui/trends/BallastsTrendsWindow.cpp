// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/BallastsTrendsWindow.h"

#include "ui/trends/BallastsPlot.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace Project2::Trends {

namespace {

// The oldest and the newest sample of all the recordings.
std::pair<std::int64_t, std::int64_t>
timeSpan(const std::vector<BusRecorder::Recording> &recordings)
{
    // Both start values give way to real samples: `oldest` can only go down from the maximum and
    // `newest` only up from 0.
    std::int64_t oldest = std::numeric_limits<std::int64_t>::max();
    std::int64_t newest = 0;
    for (const auto &r : recordings)
        r.recorder->read([&](const Record::SampleRing &ring, const auto &, const auto &) {
            // An empty ring has no sample 0, and `size() - 1` would point before its start. It
            // leaves both ends as they were.
            if (ring.empty())
                return;
            oldest = std::min(oldest, ring.timeMs(0));
            newest = std::max(newest, ring.timeMs(ring.size() - 1));
        });
    // With no samples at all `oldest` is still the maximum, so the smaller of the two makes the
    // result {0, 0} rather than a range running backwards.
    return {std::min(oldest, newest), newest};
}

} // namespace

BallastsTrendsWindow::BallastsTrendsWindow(std::shared_ptr<BusRecorder> recorder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mRecorder(std::move(recorder))
{
    setObjectName(QStringLiteral("ballastsTrendsWindow"));
    setWindowTitle(tr("Графики всех аппаратов"));
    // The offered list is complete before buildLayout() fills the combo box from it, because a
    // combo index is used directly as an index into `mOffered`. Each entry takes its group's
    // minimum span along, as the chart later draws one series without its group.
    for (const PlotGroup &group : plotGroups())
        for (const DrawnSeries &s : group.series)
            if (BusRecorder::compactSeries(Record::index(s.series)))
                mOffered.push_back({s, group.minimumSpan});
    buildLayout();
    mTimer = new QTimer(this);
    // The chart follows new samples once a second from construction on, whether or not the window
    // is visible.
    mTimer->setInterval(1000);
    connect(mTimer, &QTimer::timeout, this, &BallastsTrendsWindow::refresh);
    mTimer->start();
    resize(1000, 560);
    refresh();
}

void BallastsTrendsWindow::buildLayout()
{
    mSeries = new QComboBox(this);
    mSeries->setObjectName(QStringLiteral("ballastsTrendsSeries"));
    for (const Offered &o : mOffered)
        mSeries->addItem(o.series.name);
    const auto current = std::find_if(mOffered.begin(), mOffered.end(), [](const Offered &o) {
        return o.series.series == Record::S::LampCurrent_mA;
    });
    // When lamp current is not offered the search ends at the list's size, and the remainder turns
    // that into 0, the first entry: 4 % 4 = 0. The divisor is at least 1, so an empty list does
    // not divide by zero.
    mSeries->setCurrentIndex(static_cast<int>(current - mOffered.begin()) %
                             std::max<int>(1, static_cast<int>(mOffered.size())));
    // Connected only after the first choice is made, since refresh() uses `mPlot`, which does not
    // exist yet.
    connect(mSeries, &QComboBox::currentIndexChanged, this, &BallastsTrendsWindow::refresh);

    mSpan = new QComboBox(this);
    mSpan->setObjectName(QStringLiteral("ballastsTrendsSpan"));
    // The item data is the span in minutes, which span() reads back. Adding the first item to an
    // empty combo box selects it, so 5 minutes is the default, and the signal is connected only
    // after the items are in.
    mSpan->addItem(tr("5 минут"), 5);
    mSpan->addItem(tr("30 минут"), 30);
    mSpan->addItem(tr("2 часа"), 120);
    mSpan->addItem(tr("8 часов"), 480);
    connect(mSpan, &QComboBox::currentIndexChanged, this, &BallastsTrendsWindow::refresh);

    mPlot = new BallastsPlot(this);
    mPlot->setObjectName(QStringLiteral("ballastsTrendsPlot"));
    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("ballastsTrendsStatus"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Величина:"), this));
    top->addWidget(mSeries);
    top->addSpacing(16);
    top->addWidget(new QLabel(tr("За последние:"), this));
    top->addWidget(mSpan);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mPlot, 1);
    layout->addWidget(mStatus);
}

void BallastsTrendsWindow::setRecorder(std::shared_ptr<BusRecorder> recorder)
{
    mRecorder = std::move(recorder);
    refresh();
}

// The plot keeps the names, so they outlast a change of recorder until the next call.
void BallastsTrendsWindow::setNames(std::map<int, QString> names)
{
    mPlot->setNames(std::move(names));
    refresh();
}

bool BallastsTrendsWindow::showSeries(Record::S series)
{
    for (std::size_t k = 0; k < mOffered.size(); ++k) {
        if (mOffered[k].series.series == series) {
            mSeries->setCurrentIndex(static_cast<int>(k));
            // Selecting the entry already shown emits no signal, so the chart is redrawn here in
            // any case.
            refresh();
            return true;
        }
    }
    return false;
}

std::chrono::milliseconds BallastsTrendsWindow::span() const
{
    // Minutes convert to milliseconds without loss: 5 becomes 300 000.
    return std::chrono::minutes(mSpan->currentData().toInt());
}

void BallastsTrendsWindow::refresh()
{
    const int chosen = mSeries->currentIndex();
    if (!mRecorder || chosen < 0 || chosen >= static_cast<int>(mOffered.size()))
        return;
    const std::vector<BusRecorder::Recording> recordings = mRecorder->recordings();
    // A recording shorter than the span fills the chart rather than its last corner.
    const auto [oldest, to] = timeSpan(recordings);
    // With the newest sample at 600 000 ms and a span of 5 minutes the chart starts at 300 000, or
    // at 400 000 if that is the oldest sample.
    const std::int64_t from = std::max(oldest, to - span().count());
    const Offered &offered = mOffered[static_cast<std::size_t>(chosen)];
    // A single sample, or none, gives equal ends; the extra millisecond keeps the range from being
    // empty.
    mPlot->redraw(recordings, offered.series, offered.minimumSpan, from, std::max(to, from + 1));
    // Comes after redraw(), because the status line lists the silent ballasts the plot found while
    // drawing.
    describe(recordings);
}

void BallastsTrendsWindow::describe(const std::vector<BusRecorder::Recording> &recordings)
{
    if (recordings.empty()) {
        mStatus->setText(tr("Нет записей: откройте «Все аппараты на линии» и найдите аппараты."));
        return;
    }
    QStringList silent;
    for (const int address : mPlot->silent())
        silent << QString::number(address);
    mStatus->setText(silent.isEmpty() ? tr("Аппаратов: %1, все отвечают.").arg(recordings.size())
                                      : tr("Аппаратов: %1, без ответа: № %2.")
                                            .arg(recordings.size())
                                            .arg(silent.join(QStringLiteral(", "))));
}

} // namespace Project2::Trends
