// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window shows of the session's connects, losses and returns. The session does the
// work (session/DeviceSession): a link lost because its port went away is closed at once, the port
// is watched for, and the link is opened again when the port is back; the user's own disconnect is
// never undone, and a press of the connect button always wins over the waiting. Here the panel and
// the status line follow it.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

#include <QFile>

namespace Project2 {

namespace {

// How often the session looks at the line and for a lost port (a stat() at most), and how often
// the window looks whether a connect on the exchange thread has ended.
constexpr auto LinkWatchInterval = std::chrono::milliseconds(100);
constexpr auto ConnectPollInterval = std::chrono::milliseconds(20);

// Pictures of the connect button (imgLConDisc).
constexpr int PictureConnect = 0;

} // namespace

void MyForm::connectReconnect()
{
    linkWatch.setInterval(LinkWatchInterval);
    connect(&linkWatch, &QTimer::timeout, this, &MyForm::pollSession);
    linkWatch.start();
    connectPoll.setInterval(ConnectPollInterval);
    connect(&connectPoll, &QTimer::timeout, this, &MyForm::pollSession);
}

void MyForm::pollSession()
{
    if (shutDown)
        return;
    deviceSession->poll();
    if (!deviceSession->connectInFlight())
        connectPoll.stop();
}

void MyForm::sessionStateChanged(SessionState from, SessionState to)
{
    (void)from;
    // A reconnection to a gateway runs on the exchange thread; its end is looked for as often as
    // the user's own connect's.
    if (to == SessionState::Connecting && !shutDown)
        connectPoll.start();
}

void MyForm::connectFinished(const ConnectOutcome &outcome, bool byUser)
{
    if (outcome.connected) {
        showPanelConnected();
        return;
    }
    ui->buttonConnect->setImageIndex(PictureConnect);
    if (byUser && !deferConnectFailure)
        showConnectFailure(QFile::decodeName(deviceSession->endpoint().port.c_str()),
                           outcome.failure, QString::fromStdString(outcome.message));
}

void MyForm::linkLost(const LostPort &lost, std::size_t droppedWrites)
{
    showPanelDisconnected();
    const QString port = QFile::decodeName(lost.port.c_str());
    QString waiting =
        lost.network
            ? tr("Ожидание шлюза %1: связь восстановится, когда он ответит").arg(port)
            : tr("Ожидание устройства %1: связь восстановится, когда оно вернётся").arg(port);
    // What the user set and the ballast never got is not sent to whoever answers after the
    // return: the user must know it did not happen.
    if (droppedWrites > 0)
        waiting = tr("%1; неотправленные изменения (%2) отменены").arg(waiting).arg(droppedWrites);
    VexoModbus.SetStatus(windowStatus(waiting, StatusColor::Red));
}

void MyForm::portMoved(const std::string &port)
{
    serialPort1.PortName = QFile::decodeName(port.c_str()); // the same adapter under another name
    ScanCOMPorts();
}

void MyForm::pendingWritesDropped(std::size_t count, DropReason reason)
{
    QString text;
    switch (reason) {
    case DropReason::Disconnected:
        text = tr("Соединение закрыто: неотправленные изменения (%1) отменены").arg(count);
        break;
    case DropReason::AddressChanged:
        text = tr("Адрес изменён: неотправленные изменения (%1) для прежнего аппарата отменены")
                   .arg(count);
        break;
    case DropReason::LinkLost:
        text = tr("Ответил другой аппарат: неотправленные изменения (%1) отменены").arg(count);
        break;
    }
    VexoModbus.SetStatus(windowStatus(text, StatusColor::Red));
    recorder.addEvent(Record::EventKind::Note, 0, {}, {}, text.toStdString());
    ShowStatusMessage();
}

void MyForm::autosaveFailed()
{
    if (const auto failure = deviceSession->autosaveFailure())
        showAutosaveFailure(*failure);
}

} // namespace Project2
