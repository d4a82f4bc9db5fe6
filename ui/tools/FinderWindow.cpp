// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/FinderWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Project2 {

namespace {

// "8N1": the framing without the rate, which the texts give apart.
QString framing(const LineSettings &line)
{
    return QStringLiteral("8%1%2")
        .arg(QChar::fromLatin1(parityLetter(line.parity)))
        .arg(stopBitsCount(line.stopBits));
}

QString durationText(std::chrono::milliseconds left)
{
    const auto seconds = static_cast<long long>((left.count() + 999) / 1000);
    if (seconds < 60)
        return FinderWindow::tr("%1 с").arg(seconds);
    return FinderWindow::tr("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60);
}

} // namespace

FinderWindow::FinderWindow(QString port, std::function<bool()> releaseLine, FrameObserver *forward,
                           QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mPort(std::move(port))
    , mReleaseLine(std::move(releaseLine))
    , mForward(forward)
{
    setWindowTitle(tr("Найти аппарат"));
    buildLayout();
    resize(560, 380);
}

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
    mEveryAddress =
        new QCheckBox(tr("Перебирать все адреса (1…247), не только заводской 100"), this);
    mEveryAddress->setChecked(true);
    layout->addWidget(mEveryAddress);
    mTrying = new QLabel(this);
    layout->addWidget(mTrying);
    mProgress = new QProgressBar(this);
    mProgress->setRange(0, 1);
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
    buttons->addWidget(mStartStop);
    buttons->addStretch();
    buttons->addWidget(mConnect);
    layout->addLayout(buttons);

    mEveryAddress->setObjectName(QStringLiteral("checkBoxFinderEveryAddress"));
    mStartStop->setObjectName(QStringLiteral("buttonFinderStartStop"));
    mConnect->setObjectName(QStringLiteral("buttonFinderConnect"));
    mResults->setObjectName(QStringLiteral("listFinderResults"));
    mAdvice->setObjectName(QStringLiteral("labelFinderAdvice"));
    mTrying->setObjectName(QStringLiteral("labelFinderTrying"));
    mTimeLeft->setObjectName(QStringLiteral("labelFinderTimeLeft"));
    connect(mStartStop, &QPushButton::clicked, this, [this] { mRunning ? stop() : start(); });
    connect(mConnect, &QPushButton::clicked, this, &FinderWindow::connectChosen);
    connect(mResults, &QListWidget::currentRowChanged, this,
            [this](int row) { mConnect->setEnabled(row >= 0 && !mRunning); });
    connect(mResults, &QListWidget::itemDoubleClicked, this, &FinderWindow::connectChosen);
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
    mEveryAddress->setEnabled(false);
    mTrying->setText(tr("Начинаю…"));

    ProbePlanner::Options options;
    options.everyAddress = mEveryAddress->isChecked();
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

void FinderWindow::stop()
{
    mWorker.request_stop();
    mTrying->setText(tr("Останавливаю…"));
}

void FinderWindow::showProgress(const FinderProgress &p)
{
    if (!mRunning)
        return;
    mProgress->setRange(0, static_cast<int>(p.total));
    mProgress->setValue(static_cast<int>(p.done));
    mTrying->setText(tr("Пробую: %1, %2, адрес %3")
                         .arg(p.probe.line.baud)
                         .arg(framing(p.probe.line))
                         .arg(p.probe.address));
    mTimeLeft->setText(tr("Осталось не больше: %1").arg(durationText(p.timeLeft)));
}

void FinderWindow::addFound(const FoundDevice &device)
{
    mFound.push_back(device);
    mResults->addItem(foundText(device));
    if (mResults->currentRow() < 0)
        mResults->setCurrentRow(0);
}

void FinderWindow::showReport(const FinderReport &report)
{
    if (mWorker.joinable())
        mWorker.join();
    mRunning = false;
    mStartStop->setText(tr("Начать поиск"));
    mEveryAddress->setEnabled(true);
    mProgress->setValue(mProgress->maximum());
    mTimeLeft->clear();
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
    emit connectRequested(mFound[static_cast<std::size_t>(row)].line,
                          mFound[static_cast<std::size_t>(row)].address);
}

QString FinderWindow::statusText() const
{
    return mTrying->text() + QLatin1Char('\n') + mAdvice->text();
}

} // namespace Project2
