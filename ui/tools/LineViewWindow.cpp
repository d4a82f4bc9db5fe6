// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/LineViewWindow.h"

#include "session/DeviceSession.h"
#include "ui/LastFolder.h"
#include "ui/PlainMessageBox.h"
#include "ui/tools/WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTextStream>
#include <QVBoxLayout>

#include <set>

namespace Project2 {

// Shows the traffic on the line as a live table with filters, statistics, copying and saving. A
// timer calls refresh(), which pulls a batch of frames from the session's log into the model and
// rewrites the statistics; the window itself keeps no frames. The filter controls all lead to
// applyFilter(), which builds a fresh filter for the model. Copying and saving go through the
// model's rowText(), so both give the same lines. buildLayout() must run before the first
// refresh(), which uses the widgets it creates.
LineViewWindow::LineViewWindow(DeviceSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mLog(session.lineLog)
    , mModel(session.lineLog)
{
    session.lineLog.keepFrames();
    setWindowTitle(tr("Обмен по линии"));
    // Closing only hides the window, so its rows and filter are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildLayout();
    fitToolWindow(*this, QSize(1000, 560));
    mBatchTimer.setInterval(BatchIntervalMs);
    connect(&mBatchTimer, &QTimer::timeout, this, &LineViewWindow::refresh);
    mBatchTimer.start();
    // Fills the table at once instead of leaving it empty until the first timer tick.
    refresh();
}

// The table is deleted with the window's QWidget part, after this part is gone; its scroll bar
// moves on the way out and must not reach a window that is no longer there.
LineViewWindow::~LineViewWindow()
{
    disconnect(mTable->verticalScrollBar(), nullptr, this, nullptr);
}

void LineViewWindow::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    // Two short rows rather than one long one: the window may be narrowed to a small screen.
    auto *bar = new QHBoxLayout;
    auto *filters = new QHBoxLayout;
    mPause = new QPushButton(tr("Пауза"), this);
    mPause->setCheckable(true);
    auto *clear = new QPushButton(tr("Очистить"), this);
    auto *copy = new QPushButton(tr("Копировать"), this);
    auto *save = new QPushButton(tr("Сохранить…"), this);
    mErrorsOnly = new QCheckBox(tr("Только ошибки"), this);
    mFunction = new QComboBox(this);
    // The item data is the function code that applyFilter() reads back; 0 stands for no
    // restriction.
    mFunction->addItem(tr("Все функции"), 0);
    mFunction->addItem(tr("03 чтение Holding"), 0x03);
    mFunction->addItem(tr("04 чтение Input"), 0x04);
    mFunction->addItem(tr("06 запись регистра"), 0x06);
    mRangeOn = new QCheckBox(tr("Регистры с"), this);
    mFirstRegister = new QSpinBox(this);
    mLastRegister = new QSpinBox(this);
    for (QSpinBox *box : {mFirstRegister, mLastRegister}) {
        // One range spans the input and the holding numbers, so a single pair of bounds can cover
        // both.
        box->setRange(FirstRegisterNumber, LastRegisterNumber);
        box->setToolTip(tr("Номера регистров, как их называет окно: Input с 30001, "
                           "Holding с 40001"));
    }
    // The bounds start at the full range. They have no effect until the check box beside them is
    // ticked.
    mFirstRegister->setValue(FirstRegisterNumber);
    mLastRegister->setValue(LastRegisterNumber);
    mRangeOn->setToolTip(mFirstRegister->toolTip());
    for (QWidget *w : std::initializer_list<QWidget *>{mPause, clear, copy, save})
        bar->addWidget(w);
    bar->addStretch();
    for (QWidget *w :
         std::initializer_list<QWidget *>{mErrorsOnly, mFunction, mRangeOn, mFirstRegister})
        filters->addWidget(w);
    filters->addWidget(new QLabel(tr("по"), this));
    filters->addWidget(mLastRegister);
    filters->addStretch();
    layout->addLayout(bar);
    layout->addLayout(filters);

    mTable = new QTableView(this);
    // The view doesn't own the model, which is a member of this window. Setting it also creates
    // the selection model that refresh() and copySelected() use.
    mTable->setModel(&mModel);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setWordWrap(false);
    mTable->setAlternatingRowColors(false);
    mTable->verticalHeader()->setVisible(false);
    // Uniform rows: the view never measures a row's contents.
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths set once: a long row is elided (its whole text is the cell's tooltip) and never
    // widens the column or the window.
    mTable->setTextElideMode(Qt::ElideRight);
    // One width per column, in the order of LineViewModel::Column. A new column needs an entry
    // here, or the loop reads past the end of the array. The last width gives way to the stretched
    // section.
    const int widths[] = {60, 100, 60, 40, 220, 400, 110};
    for (int c = 0; c < LineViewModel::ColumnCount; ++c)
        mTable->setColumnWidth(c, widths[c]);
    QFont mono = mTable->font();
    mono.setFamily(QStringLiteral("Liberation Mono"));
    // If the named font isn't installed, the hint makes Qt look for another monospaced one, so the
    // bytes stay aligned.
    mono.setStyleHint(QFont::Monospace);
    mTable->setFont(mono);
    layout->addWidget(mTable, 1);

    // Wrapped, so that it is read whole at any width and never sets the window's width.
    mStatistics = new QLabel(this);
    mStatistics->setWordWrap(true);
    mStatistics->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mStatistics);

    mErrorsOnly->setObjectName(QStringLiteral("checkBoxLineErrorsOnly"));
    mPause->setObjectName(QStringLiteral("buttonLinePause"));
    mRangeOn->setObjectName(QStringLiteral("checkBoxLineRegisters"));
    mFirstRegister->setObjectName(QStringLiteral("spinBoxLineFirstRegister"));
    mLastRegister->setObjectName(QStringLiteral("spinBoxLineLastRegister"));
    mStatistics->setObjectName(QStringLiteral("labelLineStatistics"));
    // The signals are connected after the controls have their starting values; otherwise each
    // setValue() and the first combo box item would run applyFilter() during setup.
    connect(clear, &QPushButton::clicked, &mModel, &LineViewModel::clear);
    connect(copy, &QPushButton::clicked, this, &LineViewWindow::copySelected);
    connect(save, &QPushButton::clicked, this, &LineViewWindow::saveToFile);
    connect(mErrorsOnly, &QCheckBox::toggled, this, &LineViewWindow::applyFilter);
    connect(mFunction, &QComboBox::currentIndexChanged, this, &LineViewWindow::applyFilter);
    connect(mRangeOn, &QCheckBox::toggled, this, &LineViewWindow::applyFilter);
    connect(mFirstRegister, &QSpinBox::valueChanged, this, &LineViewWindow::applyFilter);
    connect(mLastRegister, &QSpinBox::valueChanged, this, &LineViewWindow::applyFilter);
    // A shortcut reacts in the whole active window by default, so copying doesn't need the focus
    // to be on the table.
    auto *copyKey = new QShortcut(QKeySequence::Copy, mTable);
    connect(copyKey, &QShortcut::activated, this, &LineViewWindow::copySelected);
    // Following stops when the user scrolls up, and resumes at the bottom.
    connect(mTable->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { mFollow = value >= mTable->verticalScrollBar()->maximum(); });
}

void LineViewWindow::refresh()
{
    // The order of the checks matters. While paused nothing is taken, and the frames wait in the
    // log for as long as it holds them. The table scrolls only when rows were added, the user is
    // at the bottom and no row is selected, so a selection being read or copied doesn't run away.
    if (!mPause->isChecked() && mModel.takeNewFrames(BatchLimit) > 0 && mFollow &&
        mTable->selectionModel()->selectedRows().isEmpty())
        mTable->scrollToBottom();
    // Runs during a pause too, so the counts go on while the rows stand still.
    showStatistics();
}

void LineViewWindow::showStatistics()
{
    // The counts come from the log and not from the rows, so neither the filter nor clearing the
    // table changes them.
    const LineStatistics s = mLog.statistics();
    const auto ms = [](std::chrono::microseconds us) {
        return QString::number(static_cast<double>(us.count()) / 1000.0, 'f', 1);
    };
    // Frames kept since the view was first opened: the rows start there, the counts do not.
    QString since;
    // Without a start time the sentence is left out and the text begins with the counts.
    if (const auto kept = mLog.keptSince())
        since = tr("Кадры — с %1, когда окно открыто впервые. ")
                    .arg(QDateTime::fromMSecsSinceEpoch(
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 kept->time_since_epoch())
                                 .count())
                             .toString(QStringLiteral("HH:mm:ss")));
    // The arg() calls apply to the second string only, as the first is already filled in. Each
    // fills the lowest number left, so their order must follow %1 to %10; the last call fills %11
    // and %12 together.
    const QString text =
        since +
        tr("С подключения: запросов %1, ответов %2, исключений %3, ошибок CRC %4, неполных %5, "
           "не тех ответов %6, шум %7, запоздалых %8, без ответа %9, эхо %10; время ответа: "
           "среднее %11 мс, худшее %12 мс")
            .arg(s.requests)
            .arg(s.answers)
            .arg(s.exceptions)
            .arg(s.badCrc)
            .arg(s.incomplete)
            .arg(s.badReplies)
            .arg(s.noise)
            .arg(s.late)
            .arg(s.noAnswer)
            .arg(s.echoes)
            .arg(ms(s.meanResponse()), ms(s.worstResponse));
    // This runs on every tick, so an unchanged text leaves the label and its tooltip alone.
    if (text != mStatistics->text()) {
        mStatistics->setText(text);
        mStatistics->setToolTip(text);
    }
}

// Starts from an empty filter each time, so a control switched off leaves its field unset and
// restricts nothing. Each change filters the kept frames anew, also during a pause.
void LineViewWindow::applyFilter()
{
    LineViewFilter f;
    f.errorsOnly = mErrorsOnly->isChecked();
    if (const int fc = mFunction->currentData().toInt(); fc != 0)
        f.function = static_cast<std::uint8_t>(fc);
    if (mRangeOn->isChecked()) {
        f.firstRegister = mFirstRegister->value();
        f.lastRegister = mLastRegister->value();
    }
    mModel.setFilter(f);
}

void LineViewWindow::copySelected() const
{
    // The selection lists one index per cell, so two selected rows give fourteen. The set reduces
    // them to two row numbers and sorts them, whatever order they were picked in.
    std::set<int> rows;
    for (const QModelIndex &i : mTable->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    QStringList lines;
    for (const int row : rows)
        lines << LineViewModel::rowText(mModel.frameAt(row));
    // With nothing selected the clipboard keeps what it had.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Writes the rows as they stand, after the filter, and replaces an existing file. On failure it
// returns false and puts the reason into `error`, which may be null.
bool LineViewWindow::saveTo(const QString &path, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out << "# " << tr("UV VEXO Control: обмен по линии") << '\n';
    // The second heading line tells a reader whether a filter was on, as missing frames could
    // otherwise be taken for silence on the line.
    out << "# "
        << (mModel.filter().active() ? tr("показаны не все кадры: включён фильтр")
                                     : tr("все кадры, что были показаны"))
        << '\n';
    for (int row = 0; row < mModel.rowCount(); ++row)
        out << LineViewModel::rowText(mModel.frameAt(row)) << '\n';
    // The stream buffers its output, so it is flushed before the error check; a full disk might
    // otherwise show up only after true was returned.
    out.flush();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void LineViewWindow::saveToFile()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Сохранить обмен по линии"),
                                     LastFolder::pathFor(tr("obmen.txt")), tr("Текст (*.txt)"));
    LastFolder::remember(path);
    // An empty path means the dialog was cancelled, which is not an error and brings up no
    // message.
    if (path.isEmpty())
        return;
    QString error;
    if (!saveTo(path, &error))
        PlainMessageBox::ask(this, QMessageBox::Critical, tr("Ошибка"),
                             tr("Не удалось сохранить %1: %2").arg(path, error));
}

} // namespace Project2
