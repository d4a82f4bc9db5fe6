// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/TrendsWindow.h"

#include "record/CsvFormat.h"
#include "session/DeviceSession.h"
#include "ui/LastFolder.h"
#include "ui/PlainMessageBox.h"
#include "ui/tools/WindowFit.h"
#include "ui/trends/EventLogModel.h"
#include "ui/trends/EventText.h"
#include "ui/trends/TrendPlot.h"
#include "ui/trends/TrendSeries.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace Project2::Trends {

namespace {

// Shows a recorder's samples and events over one time range and keeps the charts, the cursor text
// and the event list in step. build() makes the widgets and starts the timer; a tick then either
// only adds event lines or goes through refresh(), which settles mViewFrom and mViewTo, redraws
// the plot and updates the list. Whether the view follows new data is stored only as the checked
// state of mLive, so a change of mode passes through that button's toggled signal. A replay runs
// the same code on a recorder that the window owns.
constexpr int RedrawIntervalMs = 100; // 10 Hz: a redraw per timer tick, never per sample

// A tree view asks its delegate for a row's height without the width the row will have, so a
// wrapped line would be measured as one line and cut; this measures it at the column's width.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QTreeView *view)
        : QStyledItemDelegate(view)
        , mView(view)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem measured = option;
        int depth = 1;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        // The style wraps only within a valid rectangle: the height is not used for measuring.
        measured.rect =
            QRect(0, 0, std::max(40, mView->viewport()->width() - depth * mView->indentation()),
                  std::max(1, option.rect.height()));
        return QStyledItemDelegate::sizeHint(measured, index);
    }

private:
    QTreeView *mView;
};

} // namespace

TrendsWindow::TrendsWindow(const DeviceSession &session, QWidget *parent)
    : TrendsWindow(session.recorder, parent)
{
    mSession = &session;
    showBallastInTitle();
}

TrendsWindow::TrendsWindow(const Record::Recorder &live, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mRecorder(&live)
    , mReplay(false)
{
    build();
    showBallastInTitle();
}

TrendsWindow::TrendsWindow(std::unique_ptr<Record::Recorder> recording, const QString &title,
                           QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mOwned(std::move(recording))
    , mRecorder(mOwned.get())
    , mReplay(true)
{
    build();
    mTitle = title;
    showBallastInTitle();
    setFollowLive(false);
    const auto [from, to] = dataRange();
    showRange(from, std::max(to, from + 1000));
}

TrendsWindow::~TrendsWindow() = default;

void TrendsWindow::build()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    fitToolWindow(*this, QSize(1200, 800));

    mPlot = new TrendPlot(this);
    mLive = new QPushButton(tr("Live"), this);
    mLive->setCheckable(true);
    mLive->setChecked(!mReplay);
    mLive->setToolTip(mReplay ? tr("Показать всю запись") : tr("Следовать за новыми данными"));
    mSeries = new QToolButton(this);
    mSeries->setText(tr("Ряды"));
    mSeries->setPopupMode(QToolButton::InstantPopup);
    buildSeriesMenu();
    auto *exportButton = new QPushButton(tr("Экспорт…"), this);
    exportButton->setToolTip(tr("Сохранить вид как PNG или SVG"));
    auto *saveButton = new QPushButton(tr("Сохранить вид…"), this);
    saveButton->setToolTip(tr("Записать видимый отрезок в файл CSV"));
    mReading = new QLabel(this);
    mReading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mReading->setWordWrap(true);
    mLog = new QTreeView(this);
    mEvents = new EventLogModel(*mRecorder, mLog);
    mLog->setModel(mEvents);
    mLog->setHeaderHidden(true);
    // A long line wraps within the list's width and is never cut; its whole text is its tooltip
    // too.
    mLog->setWordWrap(true);
    mLog->setItemDelegate(new WrappingDelegate(mLog));
    mLog->setUniformRowHeights(false);
    mLog->setTextElideMode(Qt::ElideNone);
    mLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mLog->setObjectName(QStringLiteral("eventLog"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(mLive);
    tools->addWidget(mSeries);
    tools->addStretch();
    tools->addWidget(saveButton);
    tools->addWidget(exportButton);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(tools);
    leftLayout->addWidget(mPlot, 1);
    leftLayout->addWidget(mReading);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(tr("События"), right));
    rightLayout->addWidget(mLog, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({860, 400});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(mLive, &QPushButton::toggled, this, &TrendsWindow::setFollowLive);
    connect(exportButton, &QPushButton::clicked, this, &TrendsWindow::exportImage);
    connect(saveButton, &QPushButton::clicked, this, &TrendsWindow::saveVisibleRange);
    connect(mLog, &QTreeView::clicked, this, &TrendsWindow::eventClicked);
    connect(mPlot, &TrendPlot::viewMovedByUser, this, [this] {
        mViewFrom = mPlot->viewFromMs();
        mViewTo = mPlot->viewToMs();
        mLive->setChecked(false);
    });
    connect(mPlot, &TrendPlot::cursorPlaced, this, &TrendsWindow::updateReading);
    connect(&mTimer, &QTimer::timeout, this, &TrendsWindow::tick);
    mTimer.start(RedrawIntervalMs);
    refresh();
}

void TrendsWindow::buildSeriesMenu()
{
    auto *menu = new QMenu(mSeries);
    const auto &groups = plotGroups();
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t s = 0; s < groups[g].series.size(); ++s) {
            QAction *action = menu->addAction(groups[g].series[s].name);
            action->setCheckable(true);
            // Checked before the connection is made, so building the menu triggers no redraws.
            action->setChecked(true);
            connect(action, &QAction::toggled, this, [this, g, s](bool on) {
                mPlot->setSeriesVisible(g, s, on);
                refresh();
            });
        }
    mSeries->setMenu(menu);
}

// The earliest and latest time over samples and events together, or 0 and 0 when there are none.
// Samples from 5000 to 9000 with events from 4000 to 9500 give 4000 to 9500.
std::pair<std::int64_t, std::int64_t> TrendsWindow::dataRange() const
{
    return mRecorder->read(
        [](const Record::SampleRing &ring, const Record::Recorder::EventLog &log, const auto &) {
            std::int64_t from = ring.empty() ? 0 : ring.timeMs(0);
            std::int64_t to = ring.empty() ? 0 : ring.timeMs(ring.size() - 1);
            if (!log.events.empty()) {
                // The 0 of an empty ring is not a real time: without this test, events starting at
                // 7000 would give a range starting at 0.
                if (ring.empty() || log.events.front().timeMs < from)
                    from = log.events.front().timeMs;
                to = std::max(to, log.events.back().timeMs);
            }
            return std::pair{from, to};
        });
}

void TrendsWindow::setFollowLive(bool follow)
{
    if (mLive->isChecked() != follow) {
        mLive->setChecked(follow); // comes back here through toggled
        return;
    }
    if (follow && mReplay) {
        // A recording has no "now": «Live» shows all of it.
        const auto [from, to] = dataRange();
        // This re-enters the method with false and redraws the old range, so the new range has to
        // be set after it.
        mLive->setChecked(false);
        showRange(from, std::max(to, from + 1000));
        return;
    }
    refresh();
}

// Does not end following: while mLive is checked, refresh() replaces the range at once, so callers
// switch following off first. A range that is empty or reversed is replaced by all the data.
void TrendsWindow::showRange(std::int64_t fromMs, std::int64_t toMs)
{
    mViewFrom = fromMs;
    mViewTo = toMs;
    refresh();
}

// A redraw costs a few milliseconds of the window's thread, so the timer asks for one only when
// the picture would change: following live, the view moves by a pixel every LiveSpanMs / width
// (350 ms at 860 pixels), and a new sample is drawn within that; looking at an earlier stretch,
// what comes in lies after it. The event list takes its new lines on every tick.
void TrendsWindow::tick()
{
    if (!mPlot->needsRedraw()) {
        // At 860 pixels a live end 300 ms past mViewTo is skipped and one 400 ms past it is drawn.
        // A fixed view ending at 8000 is complete once data up to 9000 has been drawn, while one
        // ending at 12000 can still gain samples.
        const bool unchanged = followsLive()
                                   ? static_cast<double>(liveEnd() - mViewTo) <
                                         static_cast<double>(LiveSpanMs) / mPlot->plotWidth()
                                   : mViewTo < mDrawnDataEnd;
        if (unchanged) {
            appendNewEvents();
            return;
        }
    }
    refresh();
}

// The recorder's clock keeps the view moving while no samples arrive; the newest data wins if it
// is stamped later than that clock.
std::int64_t TrendsWindow::liveEnd() const
{
    return std::max(dataRange().second, mRecorder->now().timeMs);
}

// The ballast the charts show, from the recording's newest session: its address, the name the
// engineer gave it in the overview and its type (a recording holds one ballast per session). A
// live session's name is asked anew, so a ballast named while it is recorded shows it at once;
// a recording read from a file has the name its header carries.
void TrendsWindow::showBallastInTitle()
{
    const auto info = mRecorder->read([](const auto &, const auto &, const auto &sessions) {
        return sessions.empty() ? std::optional<Record::SessionInfo>()
                                : std::optional<Record::SessionInfo>(sessions.back().info);
    });
    QString ballast;
    if (info) {
        // Asked outside the recording's lock: the session's names have a lock of their own.
        const std::string name =
            mSession ? mSession->ballastName(info->port, info->address) : info->name;
        ballast = tr("адрес %1").arg(info->address);
        if (!name.empty())
            ballast += QStringLiteral(" «%1»").arg(QString::fromStdString(name));
        if (!info->device.empty())
            ballast += QStringLiteral(", ") + QString::fromStdString(info->device);
    }
    QStringList parts{tr("Тренды")};
    if (!mTitle.isEmpty())
        parts << mTitle;
    if (!ballast.isEmpty())
        parts << ballast;
    const QString title = parts.join(QStringLiteral(" — "));
    if (title != windowTitle())
        setWindowTitle(title);
}

void TrendsWindow::refresh()
{
    showBallastInTitle();
    if (followsLive()) {
        mViewTo = liveEnd();
        mViewFrom = mViewTo - LiveSpanMs;
    } else if (mViewTo <= mViewFrom) {
        const auto [from, to] = dataRange();
        mViewFrom = from;
        mViewTo = std::max(to, from + 1000);
    }
    mDrawnDataEnd = dataRange().second;
    mPlot->redraw(*mRecorder, mViewFrom, mViewTo);
    appendNewEvents();
}

void TrendsWindow::appendNewEvents()
{
    // The view follows new lines while it shows the last one; scrolled up, it stays where the
    // user put it until they scroll back down.
    const QScrollBar *bar = mLog->verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    if (mEvents->update() && atBottom)
        mLog->scrollToBottom();
}

void TrendsWindow::eventClicked(const QModelIndex &index)
{
    const QVariant at = index.data(EventLogModel::TimeRole);
    if (at.isValid())
        placeCursor(at.toLongLong());
}

void TrendsWindow::placeCursor(std::int64_t timeMs)
{
    // A moment already in view leaves the range and the following as they are.
    if (timeMs < mViewFrom || timeMs > mViewTo) {
        // Centres the moment and keeps the present width, but shows at least 30 seconds on each
        // side: from a view of 0 to 20000, a moment at 100000 gives 70000 to 130000.
        const std::int64_t half = std::max<std::int64_t>((mViewTo - mViewFrom) / 2, 30'000);
        setFollowLive(false);
        showRange(timeMs - half, timeMs + half);
    }
    mPlot->setCursorAt(timeMs);
    updateReading();
}

// Every value at the cursor's moment: the last sample at or before it.
void TrendsWindow::updateReading()
{
    const auto at = mPlot->cursorAt();
    if (!at) {
        mReading->clear();
        return;
    }
    const QLocale locale;
    mReading->setText(
        mRecorder->read([&](const Record::SampleRing &ring, const auto &, const auto &) -> QString {
            // Finds the first sample after the cursor, then steps back one. With samples at 1000,
            // 2000 and 3000 and the cursor at 2000, the index found is 2 and sample 1 is read; 0
            // means the cursor lies before the first sample.
            std::size_t i = ring.lowerBound(*at + 1);
            if (i == 0)
                return tr("Курсор: нет данных");
            --i;
            QString text = clockText(ring.wallMs(i)) + QStringLiteral("  ");
            // Without a good sample only the time and the missing link are reported, never its
            // values.
            if (ring.status(i) != Record::SampleStatus::Ok)
                return text + tr("нет связи");
            QStringList parts;
            parts << tr("Состояние: %1")
                         .arg(stateText(ring.raw(Record::index(Record::S::SystemState), i)));
            // Goes through all the groups, so series switched off in the menu are still listed.
            for (const PlotGroup &group : plotGroups())
                for (const DrawnSeries &s : group.series) {
                    const double v = ring.value(Record::index(s.series), i) * s.scale;
                    // Scaled-down values need decimals: a raw 1234 at scale 0.001 reads 1.23,
                    // while at scale 1 it is shown whole.
                    const int decimals = s.scale < 1 ? 2 : 0;
                    parts << QStringLiteral("%1 %2 %3")
                                 .arg(s.name, locale.toString(v, 'f', decimals), s.unit);
                }
            return text + parts.join(QStringLiteral(" · "));
        }));
}

void TrendsWindow::exportImage()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Экспорт графиков"), LastFolder::pathFor(QStringLiteral("trends.png")),
        tr("Изображение PNG (*.png);;Рисунок SVG (*.svg)"));
    LastFolder::remember(path);
    if (path.isEmpty())
        return;
    const bool svg =
        QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0;
    const bool ok = svg ? mPlot->exportSvg(path) : mPlot->exportPng(path);
    if (!ok)
        PlainMessageBox::ask(this, QMessageBox::Warning, tr("Экспорт графиков"),
                             tr("Не удалось записать %1").arg(path));
}

void TrendsWindow::saveVisibleRange()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Сохранить вид"), LastFolder::pathFor(QStringLiteral("vexo-recording.csv")),
        tr("Запись CSV (*.csv)"));
    LastFolder::remember(path);
    if (path.isEmpty())
        return;
    std::string error;
    if (!Record::Csv::writeRecording(path.toStdString(), *mRecorder, mViewFrom, mViewTo, error))
        PlainMessageBox::ask(this, QMessageBox::Warning, tr("Сохранить вид"),
                             tr("Не удалось записать %1").arg(QString::fromStdString(error)));
}

} // namespace Project2::Trends
