// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/OverviewWindow.h"

#include "link/LinkTiming.h"
#include "session/DeviceSession.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/LampLife.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/WindowFit.h"
#include "ui/trends/BallastsTrendsWindow.h"

#include "BuildConfig.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>

namespace Project2 {

namespace {

// Runs the window that finds the ballasts on a line, keeps reading them and shows them in a table.
// sweep() starts a worker thread whose work() first searches the line and then polls what it
// found; a timer calls refresh() on the window's thread to carry the results into the model. The
// two threads meet in mShared under its lock, and stopWorker() must end the old worker before that
// state is cleared for a new one. refresh() also watches the session: a closed line pauses the
// reading, a changed port starts a new sweep. Names, rated lamp life and known addresses are
// stored per port.
QString settingsKey(const std::string &port)
{
    return BallastNames::lineKey(QStringLiteral("overview/addresses/"), port);
}

const QString LampsDueKey = QStringLiteral("overview/lampsDueFromPercent");

// Fills the name editor once, as it opens: the table takes the reading every quarter second,
// and each time the view would put the stored name back over what is being typed.
class NameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static const char *const Filled = "vexoFilled";
        // The mark sits on the editor widget itself, so the next editor opened starts without it
        // and is filled afresh.
        if (editor->property(Filled).toBool())
            return;
        editor->setProperty(Filled, true);
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

// The widest a column of long texts may be for all columns to fit into `room`, the others as
// wide as their contents; no narrower than `least`.
int flexibleCap(std::vector<int> flexible, int fixed, int room, int least)
{
    // Narrowest first: a column that needs less than an even share keeps its width and leaves the
    // rest to the wider ones. For widths 100 and 300, fixed 500 and room 800 the budget is 300;
    // 100 * 2 fits, 200 remain, 300 does not fit, so the cap is 200.
    std::sort(flexible.begin(), flexible.end());
    int budget = room - fixed;
    for (std::size_t i = 0; i < flexible.size(); ++i) {
        const int left = static_cast<int>(flexible.size() - i);
        // Tests whether all columns left could be as wide as this one. If not, they split the
        // remaining budget evenly. A budget already below zero ends here too, and gives `least`.
        if (flexible[i] * left > budget)
            return std::max(least, budget / left);
        budget -= flexible[i];
    }
    // Everything fits, so the cap must not narrow any column.
    return std::numeric_limits<int>::max();
}

} // namespace

OverviewWindow::OverviewWindow(DeviceSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mSession(session)
    , mShared(std::make_shared<Shared>())
    , mModel(new OverviewModel(this))
    , mFilter(new OverviewFilter(this))
{
    setObjectName(QStringLiteral("overviewWindow"));
    setWindowTitle(tr("Все аппараты на линии"));
    mFilter->setSourceModel(mModel);
    // The proxy sorts by the model's numeric keys; with the default display role 1000 would come
    // before 200.
    mFilter->setSortRole(OverviewModel::SortRole);
    buildLayout();
    mTimer = new QTimer(this);
    // Only copies of the worker's results are taken at each tick, so the period sets how fresh the
    // table looks, not how fast the line is read.
    mTimer->setInterval(250);
    connect(mTimer, &QTimer::timeout, this, &OverviewWindow::refresh);
    mTimer->start();
    fitToolWindow(*this, QSize(1340, 460));
}

OverviewWindow::~OverviewWindow()
{
    // The worker uses this window's session and members, so it must have ended before they are
    // destroyed.
    stopWorker();
}

void OverviewWindow::buildLayout()
{
    mSweepButton = new QPushButton(tr("Найти аппараты на линии"), this);
    mSweepButton->setObjectName(QStringLiteral("overviewSweepButton"));
    connect(mSweepButton, &QPushButton::clicked, this, &OverviewWindow::sweep);
    mProgress = new QProgressBar(this);
    mProgress->setRange(0, MaxSlaveAddress);
    mProgress->setMaximumWidth(260);
    mProblemsOnly = new QCheckBox(tr("Только с неисправностями"), this);
    mProblemsOnly->setObjectName(QStringLiteral("overviewProblemsOnly"));
    connect(mProblemsOnly, &QCheckBox::toggled, mFilter, &OverviewFilter::setProblemsOnly);
    mLampsDue = new QCheckBox(tr("Лампы к замене"), this);
    mLampsDue->setObjectName(QStringLiteral("overviewLampsDue"));
    mLampsDueFrom = new QSpinBox(this);
    mLampsDueFrom->setObjectName(QStringLiteral("overviewLampsDueFrom"));
    mLampsDueFrom->setRange(1, 999);
    mLampsDueFrom->setSingleStep(5);
    mLampsDueFrom->setPrefix(tr("от "));
    mLampsDueFrom->setSuffix(tr(" % ресурса"));
    // Set before the signals are connected, so loading the stored value does not run the handler.
    mLampsDueFrom->setValue(QSettings().value(LampsDueKey, 90).toInt());
    connect(mLampsDue, &QCheckBox::toggled, this, &OverviewWindow::lampFilterChanged);
    connect(mLampsDueFrom, &QSpinBox::valueChanged, this, &OverviewWindow::lampFilterChanged);
    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("overviewStatus"));
    auto *ratedLabel = new QLabel(tr("Ресурс ламп объекта:"), this);
    mRatedLife = new QSpinBox(this);
    mRatedLife->setObjectName(QStringLiteral("overviewRatedLife"));
    mRatedLife->setRange(0, LampLife::MaxRatedHours);
    mRatedLife->setSingleStep(500);
    mRatedLife->setSuffix(tr(" ч"));
    // Qt shows this text in place of the number at the spin box's minimum, here 0, which the model
    // takes as no rated life.
    mRatedLife->setSpecialValueText(tr("не задан"));
    mRatedLife->setToolTip(tr("Ресурс ламп по данным их изготовителя. Наработка от 90 % ресурса "
                              "выделяется желтым, после ресурса — оранжевым. Запоминается для "
                              "этой линии."));
    ratedLabel->setBuddy(mRatedLife);
    connect(mRatedLife, &QSpinBox::valueChanged, this, &OverviewWindow::ratedLifeEdited);
    connect(mModel, &OverviewModel::nameEdited, this, &OverviewWindow::nameEdited);
    // Puts the two lamp controls into their first state. The rated life is still 0, so they start
    // disabled, with a tooltip that says why.
    lampFilterChanged();

    mTable = new QTableView(this);
    mTable->setObjectName(QStringLiteral("overviewTable"));
    mTable->setModel(mFilter);
    mTable->setSortingEnabled(true);
    mTable->sortByColumn(OverviewModel::Address, Qt::AscendingOrder);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double-click and Enter open the ballast in the form; F2 (or the menu) edits its name.
    mTable->setEditTriggers(QAbstractItemView::EditKeyPressed);
    mTable->setItemDelegateForColumn(OverviewModel::Name, new NameDelegate(mTable));
    // A text longer than its column ends in "…"; the cell's tooltip has it whole.
    mTable->setWordWrap(false);
    mTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mTable, &QWidget::customContextMenuRequested, this, &OverviewWindow::showContextMenu);
    mTable->verticalHeader()->hide();
    mTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    mTable->horizontalHeader()->setStretchLastSection(true);
    connect(mTable, &QTableView::activated, this, &OverviewWindow::activated);

    auto *top = new QHBoxLayout;
    top->addWidget(mSweepButton);
    top->addWidget(mProgress);
    top->addWidget(mProblemsOnly);
    top->addWidget(mLampsDue);
    top->addWidget(mLampsDueFrom);
    auto *trends = new QPushButton(tr("Графики всех аппаратов"), this);
    trends->setObjectName(QStringLiteral("overviewTrendsButton"));
    connect(trends, &QPushButton::clicked, this, &OverviewWindow::openTrends);
    top->addWidget(trends);
    top->addStretch();
    top->addWidget(ratedLabel);
    top->addWidget(mRatedLife);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mTable);
    layout->addWidget(mStatus);
}

bool OverviewWindow::busy() const
{
    // A thread that has finished its work stays joinable until it is joined, so this remains true
    // after a sweep that found nothing. refresh() relies on that to report the empty line.
    return mWorker.joinable();
}

void OverviewWindow::sweep()
{
    // Refused before anything is stopped or cleared, so the rows already shown stay.
    if (!mSession.VexoModbus.Connected()) {
        mSweepRefused = true;
        mStatus->setText(closedLineText());
        return;
    }
    mSweepRefused = false;
    // Must come before the shared state is cleared and mBusRecorder is replaced: the old worker
    // could still be writing to the one and reading the other.
    stopWorker();
    const LineEndpoint &endpoint = mSession.endpoint();
    // A repeated sweep of the same port goes on with the same recorder, so the trends keep their
    // history. Another port gets a new one, and an open trends window is switched over to it.
    if (!mBusRecorder || endpoint.port != mPort) {
        mBusRecorder = std::make_shared<BusRecorder>(
            BusRecorder::lineInfo(std::string("vexo-control ") + BuildConfig::Version, endpoint));
        if (mTrends)
            mTrends->setRecorder(mBusRecorder);
    }
    // Set after the comparison above and before loadLineNotes(), which looks up names and rated
    // life by mPort.
    mPort = endpoint.port;
    loadLineNotes();
    BusSweep::Options options;
    options.line = LineSettings{endpoint.baud, endpoint.parity, endpoint.stopBits};
    options.network = endpoint.network();
    options.fullTimeoutMs = endpoint.responseTimeoutMs;
    options.remembered = rememberedAddresses();
    // Lets refresh() store the new list of addresses once this sweep has produced its poller.
    mRemembered = false;
    {
        const std::lock_guard lock(mShared->lock);
        mShared->found.clear();
        mShared->poller.reset();
        mShared->lineError.clear();
        // Set here, not in the worker, so the refresh() below already sees a sweep in progress and
        // does not report an empty line.
        mShared->sweeping = true;
    }
    // Clears the table first, so ballasts of the previous line do not linger among the new ones.
    mModel->setBallasts({});
    mModel->setLineClosed(false);
    mWorker = std::jthread([this, options](std::stop_token stop) { work(stop, options); });
    refresh();
}

// The worker thread: the sweep, then the reading in turn until stopped. Everything it tells the
// window goes through `mShared`.
void OverviewWindow::work(std::stop_token stop, BusSweep::Options options)
{
    // Progress and finds are handed over as they come, each under the lock, so the table fills
    // while the sweep is still running.
    const std::shared_ptr<Shared> shared = mShared;
    Bus &bus = mSession.VexoModbus;
    BusSweep sweep(bus, options);
    const SweepReport report = sweep.run(
        stop,
        [&](const SweepProgress &p) {
            const std::lock_guard lock(shared->lock);
            shared->progress = p;
        },
        [&](const SweptBallast &b) {
            const std::lock_guard lock(shared->lock);
            shared->found.push_back(b);
        });
    std::vector<int> addresses;
    for (const SweptBallast &b : report.found)
        addresses.push_back(b.address);
    // Puts the addresses into ascending order for the poller, whatever order the sweep found them
    // in.
    std::sort(addresses.begin(), addresses.end());
    BusPoller::Options pollerOptions;
    pollerOptions.timeoutMs = options.fullTimeoutMs;
    pollerOptions.roundPeriod = std::chrono::milliseconds(500);
    auto poller = std::make_shared<BusPoller>(bus, addresses, pollerOptions);
    // The observer holds its own shared pointer to the recorder, so the recorder lives as long as
    // the poller may call it, even after the reading is paused and resumed.
    poller->setTurnObserver(
        [recorder = mBusRecorder](const PolledBallast &b) { recorder->recordTurn(b); });
    {
        // The end of the sweep, its error and the poller are published under one lock, so
        // refresh() cannot see the sweep finished with its outcome still missing.
        const std::lock_guard lock(shared->lock);
        shared->sweeping = false;
        shared->lineError = report.lineError;
        // A sweep that found nothing or was cut short by a line error publishes no poller; the
        // window then tells the two apart by lineError.
        shared->poller = addresses.empty() || !report.lineError.empty() ? nullptr : poller;
    }
    if (addresses.empty() || !report.lineError.empty())
        return;
    poller->run(stop);
}

void OverviewWindow::stopWorker()
{
    if (mWorker.joinable()) {
        // The join blocks the window's thread until the worker notices the request, so it must not
        // be called with mShared->lock held: the worker may need that lock to finish.
        mWorker.request_stop();
        mWorker.join();
    }
    mWorker = std::jthread();
}

void OverviewWindow::refresh()
{
    std::vector<SweptBallast> found;
    SweepProgress progress;
    bool sweeping = false;
    std::string lineError;
    std::shared_ptr<BusPoller> poller;
    {
        // Copies everything out and lets go of the lock before touching widgets. The calls below
        // may start or stop the worker, which takes the same lock.
        const std::lock_guard lock(mShared->lock);
        found = mShared->found;
        progress = mShared->progress;
        sweeping = mShared->sweeping;
        lineError = mShared->lineError;
        poller = mShared->poller;
    }
    // Checked first, since the rest would show results of a line the session has left. sweep()
    // calls refresh() again itself, hence the return; by then `sweeping` is set, so it does not
    // recurse further.
    if (lineChangedUnderUs(sweeping, poller != nullptr, lineError)) {
        sweep();
        return;
    }
    if (poller && showLineClosed(poller))
        return;
    mSweepButton->setEnabled(!sweeping);
    mProgress->setVisible(sweeping);
    mProgress->setValue(static_cast<int>(progress.done));
    if (poller) {
        mModel->setBallasts(poller->ballasts());
        // Fitted once the figures are in, not on every refresh: a user's widths stay.
        if (mModel->rowCount() != mSizedRows && !mModel->ballasts().empty() &&
            mModel->ballasts().front().lastGood) {
            mSizedRows = mModel->rowCount();
            fitColumns();
        }
        // Once per sweep: the poller's set of addresses is fixed when it is made, so storing it at
        // each tick would gain nothing.
        if (!mRemembered) {
            std::vector<int> addresses;
            for (const PolledBallast &b : mModel->ballasts())
                addresses.push_back(b.snapshot.slave);
            rememberAddresses(addresses);
            mRemembered = true;
        }
        int lost = 0;
        for (const PolledBallast &b : mModel->ballasts())
            lost += b.lost ? 1 : 0;
        mStatus->setText(tr("Аппаратов на линии: %1, без ответа: %2. Двойной щелчок или Enter "
                            "открывает аппарат в форме.")
                             .arg(mModel->rowCount())
                             .arg(lost));
        return;
    }
    if (sweeping) {
        std::vector<PolledBallast> rows;
        // Found ballasts become rows with just address, type and firmware. They have no lastGood,
        // so the model leaves their figures blank until the poller reads them.
        for (const SweptBallast &b : found) {
            PolledBallast row;
            row.snapshot.slave = b.address;
            row.snapshot.deviceName = b.deviceType;
            row.snapshot.softVersion = b.firmware;
            rows.push_back(row);
        }
        mModel->setBallasts(rows);
        mStatus->setText(tr("Поиск: адрес %1 из %2, найдено %3")
                             .arg(progress.address)
                             .arg(progress.total)
                             .arg(found.size()));
        return;
    }
    if (!lineError.empty())
        mStatus->setText(mSweepRefused ? closedLineText()
                                       : tr("Поиск прерван: линия закрыта. Откройте ее в форме "
                                            "(«Подключить»), и поиск начнется снова."));
    else if (busy())
        mStatus->setText(tr("На линии не найдено ни одного аппарата."));
}

// The form went to another port or gateway, or came back after its closed port cut the sweep
// short: what the table shows is of another line, or this one was never swept whole.
bool OverviewWindow::lineChangedUnderUs(bool sweeping, bool reading,
                                        const std::string &lineError) const
{
    // A hidden window starts no sweep on its own, a running sweep is not interrupted, and with the
    // line closed or a save under way the check waits for a later tick.
    if (!isVisible() || sweeping || !mSession.VexoModbus.Connected() || mSession.saving())
        return false;
    return mSession.endpoint().port != mPort || (!reading && !lineError.empty());
}

// The form closed the line under the reading: the rows stay as they were last read, greyed, the
// reading stops, and goes on with the same ballasts and their figures once the line is open
// again. A ballast nobody can ask is not shown as one that does not answer.
bool OverviewWindow::showLineClosed(const std::shared_ptr<BusPoller> &poller)
{
    // A line not connected during mSession.saving() does not count as closed, so the rows are not
    // greyed for it.
    const bool closed = !mSession.VexoModbus.Connected() && !mSession.saving();
    if (!closed) {
        // Runs once on the change from closed to open. The same poller goes on in a new thread;
        // the lambda's own pointer keeps it alive, and the busy() check prevents a second worker.
        if (mModel->lineClosed()) {
            mModel->setLineClosed(false);
            mSweepRefused = false;
            if (!busy())
                mWorker = std::jthread([poller](std::stop_token stop) { poller->run(stop); });
        }
        return false;
    }
    // Also once per closure: the ticks that follow find the model already marked and only renew
    // the status text.
    if (!mModel->lineClosed()) {
        stopWorker();
        mModel->setLineClosed(true);
    }
    // Left enabled so that a press gets an answer: sweep() will refuse and say that the line is
    // closed.
    mSweepButton->setEnabled(true);
    mProgress->setVisible(false);
    mStatus->setText(closedLineText());
    return true;
}

QString OverviewWindow::closedLineText() const
{
    // A refused sweep comes first, as it answers what the user has just pressed. The flag is
    // cleared by the next accepted sweep or when the line reopens.
    if (mSweepRefused)
        return tr("Поиск невозможен: линия закрыта. Откройте ее в форме («Подключить»).");
    if (mSession.waitingForPort())
        return tr("Линия закрыта: порт пропал. Показаны последние прочитанные значения; форма "
                  "откроет линию снова, когда порт вернется.");
    return tr("Линия закрыта: показаны последние прочитанные значения. Откройте линию в форме "
              "(«Подключить»), и чтение продолжится.");
}

// What a column's heading needs. The header's own measure keeps room for the sort arrow as wide
// as the heading is high, which two-line headings would double.
int OverviewWindow::headingWidth(int column) const
{
    const QHeaderView *header = mTable->horizontalHeader();
    const QFontMetrics metrics(header->font());
    int widest = 0;
    // A heading may hold a line break, so its width is that of its longest line, not of the whole
    // string.
    for (const QString &line :
         mModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // One text height is added as room for the sort arrow, however many lines the heading has.
    return widest + 4 * margin + metrics.height();
}

// What a column's cells and heading need.
int OverviewWindow::neededWidth(int column) const
{
    int cells = 0;
    // Goes through the filter, so rows hidden by it do not widen a column.
    for (int r = 0; r < mFilter->rowCount(); ++r)
        cells = std::max(cells, mTable->sizeHintForIndex(mFilter->index(r, column)).width());
    return std::max(cells + (mTable->showGrid() ? 1 : 0), headingWidth(column));
}

// The flag lists give way first (their tooltips have them whole), then the types and the names,
// then the states; the figures keep their width.
void OverviewWindow::fitColumns()
{
    QHeaderView *header = mTable->horizontalHeader();
    // Starts from the full needed widths each time, so columns narrowed earlier can grow again
    // when there is more room.
    for (int c = 0; c < OverviewModel::ColumnCount; ++c)
        header->resizeSection(c, neededWidth(c));
    const int room = mTable->viewport()->width();
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMM"));
    const std::vector<std::vector<int>> givingWay = {
        {OverviewModel::Flags, OverviewModel::CapturedFlags},
        {OverviewModel::Type, OverviewModel::Name},
        {OverviewModel::State}};
    for (const std::vector<int> &columns : givingWay) {
        // Measured anew for each group, as the group before may already have freed enough room.
        // Then the cap comes back as the largest int and this group keeps its widths.
        int total = 0;
        for (int c = 0; c < OverviewModel::ColumnCount; ++c)
            total += header->sectionSize(c);
        std::vector<int> widths;
        int atLeast = least;
        for (const int c : columns) {
            widths.push_back(header->sectionSize(c));
            // The floor rises to the widest heading in the group, so narrowing cuts cell texts but
            // not headings.
            atLeast = std::max(atLeast, headingWidth(c));
        }
        const int others = total - std::accumulate(widths.begin(), widths.end(), 0);
        const int cap = flexibleCap(widths, others, room, atLeast);
        for (const int c : columns)
            header->resizeSection(c, std::min(header->sectionSize(c), cap));
    }
}

void OverviewWindow::lampFilterChanged()
{
    const bool rated = mModel->ratedLampHours() > 0;
    mLampsDue->setEnabled(rated);
    mLampsDueFrom->setEnabled(rated);
    const QString why = rated ? tr("Показать только аппараты, лампы которых выработали не меньше "
                                   "этой доли ресурса.")
                              : tr("Сначала задайте ресурс ламп объекта.");
    mLampsDue->setToolTip(why);
    mLampsDueFrom->setToolTip(why);
    // Also runs when just the tick box or the rated life changes; the stored percentage is then
    // written again unchanged.
    QSettings().setValue(LampsDueKey, mLampsDueFrom->value());
    // Without a rated life the filter is off even if the box is still ticked, otherwise no lamp
    // would have a share and the table could go empty.
    mFilter->setLampsFrom(rated && mLampsDue->isChecked() ? std::optional(mLampsDueFrom->value())
                                                          : std::nullopt);
}

void OverviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before the first fit there are no figures to measure. After it, each change of the window's
    // size fits the columns anew and replaces widths set by hand.
    if (mSizedRows >= 0)
        fitColumns();
}

Trends::BallastsTrendsWindow *OverviewWindow::openTrends()
{
    // Made at the first call and kept as a child of this window, so later calls show the same one
    // again.
    if (!mTrends) {
        mTrends = new Trends::BallastsTrendsWindow(mBusRecorder, this);
        mTrends->setNames(mModel->names());
    }
    mTrends->show();
    mTrends->raise();
    return mTrends;
}

void OverviewWindow::activated(const QModelIndex &index)
{
    // Sorting and filtering give the view its own row numbers; the model's list may be indexed
    // only with the mapped one.
    const QModelIndex source = mFilter->mapToSource(index);
    if (source.isValid())
        emit openBallast(mModel->ballasts()[static_cast<std::size_t>(source.row())].snapshot.slave);
}

void OverviewWindow::loadLineNotes()
{
    mModel->setNames(BallastNames(mPort).all());
    mTable->resizeColumnToContents(OverviewModel::Name);
    if (mTrends)
        mTrends->setNames(mModel->names());
    const int rated = LampLife::ratedHours(mPort);
    // Without this the new value would run ratedLifeEdited() and write what was just loaded back
    // to the settings. The model and the filter are therefore updated by hand below.
    const QSignalBlocker quiet(mRatedLife);
    mRatedLife->setValue(rated);
    mModel->setRatedLampHours(rated);
    lampFilterChanged();
}

void OverviewWindow::nameEdited(int address, const QString &name)
{
    BallastNames(mPort).setName(address, name);
    mTable->resizeColumnToContents(OverviewModel::Name);
    if (mTrends)
        mTrends->setNames(mModel->names());
    emit namesChanged();
}

void OverviewWindow::ratedLifeEdited(int hours)
{
    // The model comes first, because lampFilterChanged() reads the rated life from it.
    mModel->setRatedLampHours(hours);
    LampLife::setRatedHours(mPort, hours);
    lampFilterChanged();
}

void OverviewWindow::setRatedLampHours(int hours)
{
    // Goes through the spin box, so the value is held to its range, and a real change reaches the
    // model and the settings by way of ratedLifeEdited().
    mRatedLife->setValue(hours);
}

QString OverviewWindow::labelOf(int address) const
{
    return BallastNames::label(address, mModel->name(address));
}

std::vector<int> OverviewWindow::selectedAddresses() const
{
    std::vector<int> out;
    for (const QModelIndex &index : mTable->selectionModel()->selectedRows()) {
        const QModelIndex source = mFilter->mapToSource(index);
        if (source.isValid())
            out.push_back(
                mModel->ballasts()[static_cast<std::size_t>(source.row())].snapshot.slave);
    }
    // The selection comes in the view's order, so the addresses are sorted for callers.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> OverviewWindow::rememberedAddresses() const
{
    std::vector<int> out;
    const QStringList list =
        QSettings().value(settingsKey(mSession.endpoint().port)).toStringList();
    for (const QString &text : list) {
        bool ok = false;
        const int a = text.toInt(&ok);
        // Stored settings may hold anything: entries that are not numbers or lie outside the slave
        // address range are dropped.
        if (ok && a >= MinSlaveAddress && a <= MaxSlaveAddress)
            out.push_back(a);
    }
    return out;
}

void OverviewWindow::rememberAddresses(const std::vector<int> &addresses)
{
    QStringList list;
    for (const int a : addresses)
        list << QString::number(a);
    // Stored under mPort, the line that was swept, as the session's endpoint may have changed
    // since.
    QSettings().setValue(settingsKey(mPort), list);
}

void OverviewWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides the widget by default, so the worker is ended here and does not keep the
    // line busy behind a closed window.
    stopWorker();
    {
        const std::lock_guard lock(mShared->lock);
        // With the poller gone, refresh() cannot resume the reading while the timer runs on; it
        // takes a new sweep to read again. Clearing `sweeping` keeps a search cut short from
        // looking as if it still ran.
        mShared->poller.reset();
        mShared->sweeping = false;
    }
    QWidget::closeEvent(event);
}

} // namespace Project2
