// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/FinderWindow.h"

#include "session/DeviceSession.h"
#include "ui/tools/WindowFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Project2 {

namespace {

constexpr int BarSteps = 1000;
constexpr int ClockTickMs = 250;

// "8N1": the framing without the rate, which the texts give apart.
QString framing(const LineSettings &line)
{
    return QStringLiteral("8%1%2")
        .arg(QChar::fromLatin1(parityLetter(line.parity)))
        .arg(stopBitsCount(line.stopBits));
}

QString durationText(std::chrono::milliseconds left)
{
    // Rounds up, so 1 ms still reads as 1 s and 0 appears only when nothing is left; 59001 ms
    // becomes 60 and is shown as 1 min 0 s.
    const auto seconds = static_cast<long long>((left.count() + 999) / 1000);
    if (seconds < 60)
        return FinderWindow::tr("%1 с").arg(seconds);
    return FinderWindow::tr("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60);
}

} // namespace

FinderWindow::FinderWindow(DeviceSession &session, QString port, std::function<bool()> releaseLine,
                           QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mPort(std::move(port))
    , mReleaseLine(std::move(releaseLine))
    , mForward(&session.lineLog)
{
    setWindowTitle(tr("Найти аппарат"));
    buildLayout();
    fitToolWindow(*this, QSize(600, 440));
    mClockTimer.setInterval(ClockTickMs);
    connect(&mClockTimer, &QTimer::timeout, this, &FinderWindow::showTime);
}

// mWorker is a std::jthread, so its own destructor joins after this body: deleting the window
// waits for the worker to return, and the QObject part still exists until then.
FinderWindow::~FinderWindow()
{
    // The search stops within its probe; its queued reports die with this window.
    mWorker.request_stop();
}

void FinderWindow::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    mPortLabel = new QLabel(this);
    mPortLabel->setTextFormat(Qt::PlainText); // the user's path, not markup
    mPortLabel->setText(tr("Порт: %1").arg(mPort));
    layout->addWidget(mPortLabel);

    auto *rateRow = new QHBoxLayout;
    mRate = new QComboBox(this);
    mRate->addItem(tr("все, самые частые первыми"), 0);
    for (const int baud : BaudRates)
        mRate->addItem(QString::number(baud), baud);
    rateRow->addWidget(new QLabel(tr("Скорость:"), this));
    rateRow->addWidget(mRate);
    rateRow->addStretch();
    layout->addLayout(rateRow);

    auto *addressRow = new QHBoxLayout;
    mEveryAddress = new QCheckBox(tr("Перебирать адреса с"), this);
    mEveryAddress->setChecked(true);
    mFirstAddress = new QSpinBox(this);
    mLastAddress = new QSpinBox(this);
    for (QSpinBox *box : {mFirstAddress, mLastAddress})
        box->setRange(MinSlaveAddress, MaxSlaveAddress);
    mFirstAddress->setValue(MinSlaveAddress);
    mLastAddress->setValue(MaxSlaveAddress);
    addressRow->addWidget(mEveryAddress);
    addressRow->addWidget(mFirstAddress);
    addressRow->addWidget(new QLabel(tr("по"), this));
    addressRow->addWidget(mLastAddress);
    addressRow->addStretch();
    layout->addLayout(addressRow);
    mLikelyHint = new QLabel(this);
    mLikelyHint->setWordWrap(true);
    layout->addWidget(mLikelyHint);

    mTrying = new QLabel(this);
    layout->addWidget(mTrying);
    mProgress = new QProgressBar(this);
    mProgress->setRange(0, BarSteps);
    mProgress->setValue(0);
    layout->addWidget(mProgress);
    mTimeLeft = new QLabel(this);
    layout->addWidget(mTimeLeft);
    mResults = new QListWidget(this);
    layout->addWidget(mResults, 1);
    mAdvice = new QLabel(this);
    mAdvice->setWordWrap(true);
    layout->addWidget(mAdvice);

    auto *buttons = new QHBoxLayout;
    mStartStop = new QPushButton(tr("Начать поиск"), this);
    mConnect = new QPushButton(tr("Подключиться с этими настройками"), this);
    mConnect->setEnabled(false);
    mClose = new QPushButton(tr("Закрыть"), this);
    buttons->addWidget(mStartStop);
    buttons->addStretch();
    buttons->addWidget(mConnect);
    buttons->addWidget(mClose);
    layout->addLayout(buttons);

    mRate->setObjectName(QStringLiteral("comboBoxFinderRate"));
    mEveryAddress->setObjectName(QStringLiteral("checkBoxFinderEveryAddress"));
    mFirstAddress->setObjectName(QStringLiteral("spinBoxFinderFirstAddress"));
    mLastAddress->setObjectName(QStringLiteral("spinBoxFinderLastAddress"));
    mStartStop->setObjectName(QStringLiteral("buttonFinderStartStop"));
    mConnect->setObjectName(QStringLiteral("buttonFinderConnect"));
    mResults->setObjectName(QStringLiteral("listFinderResults"));
    mAdvice->setObjectName(QStringLiteral("labelFinderAdvice"));
    mTrying->setObjectName(QStringLiteral("labelFinderTrying"));
    mTimeLeft->setObjectName(QStringLiteral("labelFinderTimeLeft"));
    mProgress->setObjectName(QStringLiteral("progressFinder"));
    connect(mStartStop, &QPushButton::clicked, this, [this] { mRunning ? stop() : start(); });
    connect(mConnect, &QPushButton::clicked, this, &FinderWindow::connectChosen);
    connect(mClose, &QPushButton::clicked, this, &FinderWindow::close);
    connect(mResults, &QListWidget::currentRowChanged, this,
            [this](int row) { mConnect->setEnabled(row >= 0 && !mRunning); });
    connect(mResults, &QListWidget::itemDoubleClicked, this, &FinderWindow::connectChosen);
    connect(mEveryAddress, &QCheckBox::toggled, this, [this](bool on) {
        mFirstAddress->setEnabled(on && !mRunning);
        mLastAddress->setEnabled(on && !mRunning);
        showLikelyHint();
    });
    // The range stays a range whichever end the user moves.
    connect(mFirstAddress, &QSpinBox::valueChanged, this, [this](int first) {
        if (mLastAddress->value() < first)
            mLastAddress->setValue(first);
    });
    connect(mLastAddress, &QSpinBox::valueChanged, this, [this](int last) {
        if (mFirstAddress->value() > last)
            mFirstAddress->setValue(last);
    });
    setEntered(mEnteredLine, mEnteredAddress);
}

void FinderWindow::setEntered(const LineSettings &line, int address)
{
    mEnteredLine = line;
    mEnteredAddress = std::clamp(address, MinSlaveAddress, MaxSlaveAddress);
    showLikelyHint();
}

void FinderWindow::showLikelyHint()
{
    const QString likely = mEnteredAddress == ProbePlanner::FactoryAddress
                               ? tr("заводской адрес %1").arg(ProbePlanner::FactoryAddress)
                               : tr("заводской адрес %1 и адрес %2 с панели")
                                     .arg(ProbePlanner::FactoryAddress)
                                     .arg(mEnteredAddress);
    mLikelyHint->setText(
        mEveryAddress->isChecked()
            ? tr("Сначала %1 при каждой скорости, затем остальные адреса.").arg(likely)
            : tr("Только %1 при каждой скорости.").arg(likely));
}

ProbePlanner::Options FinderWindow::options() const
{
    ProbePlanner::Options o;
    o.entered = mEnteredLine;
    o.enteredAddress = static_cast<std::uint8_t>(mEnteredAddress);
    o.everyAddress = mEveryAddress->isChecked();
    o.firstAddress = mFirstAddress->value();
    o.lastAddress = mLastAddress->value();
    if (const int baud = mRate->currentData().toInt(); baud != 0)
        o.onlyRate = baud;
    return o;
}

QString FinderWindow::foundText(const FoundDevice &d)
{
    QString text =
        tr("Найдено: %1, %2, адрес %3").arg(d.line.baud).arg(framing(d.line)).arg(d.address);
    if (!d.typeName.empty())
        text += QStringLiteral(", ") + QString::fromStdString(d.typeName);
    if (d.exceptionAnswer)
        text += tr(" (ответил исключением)");
    return text;
}

QString FinderWindow::adviceText(const FinderReport &report)
{
    if (report.networkAddress)
        return tr("Выбран сетевой адрес: скорость, чётность и стоповые биты задаёт шлюз, "
                  "перебирать нечего.");
    if (!report.portError.empty())
        return tr("Порт не открывается: %1").arg(QString::fromStdString(report.portError));
    QString text;
    switch (report.advice()) {
    case FinderReport::Advice::None:
        break;
    case FinderReport::Advice::CheckWiring:
        text = tr("Ни при каких настройках никто не ответил. Проверьте подключение и питание "
                  "аппарата; первым делом поменяйте местами провода A и B.");
        break;
    case FinderReport::Advice::WrongSettings: {
        QStringList where;
        for (const LineSettings &s : report.garbageAt)
            where << QStringLiteral("%1 %2").arg(s.baud).arg(framing(s));
        text = tr("На линии кто-то отвечает, но ответы не читаются (%1): аппарат работает с "
                  "другими настройками линии (чётность?) или линия зашумлена.")
                   .arg(where.join(QStringLiteral(", ")));
        break;
    }
    case FinderReport::Advice::EchoOnly:
        text = tr("Возвращаются только собственные запросы: у адаптера включено эхо, а аппарат "
                  "не отвечает. Проверьте подключение и питание аппарата.");
        break;
    }
    if (report.echo && report.advice() != FinderReport::Advice::EchoOnly)
        text += tr(" У адаптера включено эхо: запросы возвращаются обратно.");
    return text.trimmed();
}

void FinderWindow::start()
{
    if (mRunning)
        return;
    if (mReleaseLine && !mReleaseLine())
        return;
    mFound.clear();
    mResults->clear();
    mAdvice->clear();
    mConnect->setEnabled(false);
    mRunning = true;
    mStartStop->setText(tr("Отмена"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{mRate, mEveryAddress, mFirstAddress, mLastAddress})
        w->setEnabled(false);
    mTrying->setText(tr("Начинаю…"));
    mBarShown = 0;
    mProgress->setValue(0);
    mReportedLeft = std::chrono::milliseconds(0);
    mSinceStart.start();
    mSinceReport.start();
    mClockTimer.start();

    const ProbePlanner::Options options = this->options();
    const std::string port = mPort.toStdString();
    FrameObserver *forward = mForward;
    // The worker reports through queued calls; `this` is only touched on the UI thread.
    mWorker = std::jthread([this, port, options, forward](std::stop_token stop) {
        DeviceFinder finder(port, options, forward);
        const FinderReport report = finder.run(
            stop,
            [this](const FinderProgress &p) {
                QMetaObject::invokeMethod(
                    this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
            },
            [this](const FoundDevice &d) {
                QMetaObject::invokeMethod(
                    this, [this, d] { addFound(d); }, Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, report] { showReport(report); }, Qt::QueuedConnection);
    });
}

// Returns without joining, which keeps the window responsive; the button text and mRunning change
// back in showReport().
void FinderWindow::stop()
{
    mWorker.request_stop();
    mTrying->setText(tr("Останавливаю…"));
}

void FinderWindow::showProgress(const FinderProgress &p)
{
    if (!mRunning)
        return;
    mTrying->setText(tr("Пробую: %1, %2, адрес %3 (проба %4 из %5)")
                         .arg(p.probe.line.baud)
                         .arg(framing(p.probe.line))
                         .arg(p.probe.address)
                         .arg(p.done + 1)
                         .arg(p.total));
    mReportedLeft = p.timeLeft;
    mSinceReport.start();
    showTime();
}

// Between two reports (a probe that waits, a found ballast being read) the time left runs down
// with the clock; the bar shows the share of the whole time gone by.
void FinderWindow::showTime()
{
    if (!mRunning)
        return;
    const auto elapsed = std::chrono::milliseconds(mSinceStart.elapsed());
    const auto left = std::max(std::chrono::milliseconds(0),
                               mReportedLeft - std::chrono::milliseconds(mSinceReport.elapsed()));
    const auto whole = elapsed + left;
    if (whole.count() > 0) {
        const auto share = static_cast<int>(elapsed.count() * BarSteps / whole.count());
        mBarShown = std::clamp(share, mBarShown, BarSteps - 1);
        mProgress->setValue(mBarShown);
    }
    mTimeLeft->setText(
        tr("Прошло: %1, осталось не больше: %2").arg(durationText(elapsed), durationText(left)));
}

void FinderWindow::addFound(const FoundDevice &device)
{
    mFound.push_back(device);
    mResults->addItem(foundText(device));
    // The first find is selected so that connecting needs no extra click; later finds leave the
    // user's choice alone.
    if (mResults->currentRow() < 0)
        mResults->setCurrentRow(0);
}

void FinderWindow::showReport(const FinderReport &report)
{
    if (mWorker.joinable())
        mWorker.join();
    mRunning = false;
    mClockTimer.stop();
    mStartStop->setText(tr("Начать поиск"));
    mRate->setEnabled(true);
    mEveryAddress->setEnabled(true);
    mFirstAddress->setEnabled(mEveryAddress->isChecked());
    mLastAddress->setEnabled(mEveryAddress->isChecked());
    mProgress->setValue(report.cancelled ? mBarShown : BarSteps);
    mTimeLeft->setText(tr("Прошло: %1").arg(durationText(report.elapsed)));
    mTrying->setText(report.cancelled ? tr("Поиск прерван.")
                                      : tr("Поиск окончен: %1 проб.").arg(report.probes));
    mAdvice->setText(adviceText(report));
    mConnect->setEnabled(mResults->currentRow() >= 0);
    emit finished();
}

void FinderWindow::connectChosen()
{
    const int row = mResults->currentRow();
    if (mRunning || row < 0 || row >= static_cast<int>(mFound.size()))
        return;
    const FoundDevice chosen = mFound[static_cast<std::size_t>(row)];
    // The search is over and its settings are taken: the window has done its work.
    close();
    emit connectRequested(chosen.line, chosen.address);
}

void FinderWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A closed finder must not keep the port: the search stops with the window.
void FinderWindow::closeEvent(QCloseEvent *event)
{
    if (mRunning)
        stop();
    QWidget::closeEvent(event);
}

QString FinderWindow::statusText() const
{
    return mTrying->text() + QLatin1Char('\n') + mAdvice->text();
}

} // namespace Project2
