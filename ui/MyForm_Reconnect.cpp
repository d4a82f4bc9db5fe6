// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Links that come back: a link lost because its port went away (an adapter pulled out, a
// gateway's connection dropped) is closed at once, the port is watched for, and the link is
// opened again when the port is back. The user's own disconnect is never undone, and a press of
// the connect button always wins over the waiting.
//
// How the return is seen. A serial port is looked for with one stat() of its path every
// LinkWatchInterval (100 ms; a stat() costs under 1 us, measured with QFileInfo::exists: about
// 7 us a second, nothing beside the window's refresh). The system's port list goes through udev
// and costs 5-6 ms here, so it is read at most once a second, and only for a ttyUSB/ttyACM name
// that may come back under another number, to find the adapter by its USB serial number. udev's
// events were not used: a pseudo-terminal (the simulator's, a serial-over-network driver's) raises
// none, nor does a container without udev, and the stat() answers within the interval anyway.
// The line itself is never polled. A gateway can only be found by trying to connect, with a
// growing pause between tries (ReconnectBackoff).
#include "ui/MyForm.h"

namespace Project2 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto LinkWatchInterval = std::chrono::milliseconds(100);
constexpr auto PortListScanInterval = std::chrono::seconds(1);
constexpr auto LostLinkLockWait = std::chrono::milliseconds(1000);

} // namespace

void MyForm::connectReconnect()
{
    linkWatch.setInterval(LinkWatchInterval);
    connect(&linkWatch, &QTimer::timeout, this, &MyForm::watchLink);
    linkWatch.start();
}

void MyForm::watchLink()
{
    if (shutDown || saveRunning)
        return;
    if (!lostPort) {
        if (VexoModbus.Connected() && VexoModbus.LineLost() && !connectInFlight())
            lineLost();
        return;
    }
    if (!connectInFlight() && Clock::now() >= nextReconnect)
        tryLostPort();
}

void MyForm::lineLost()
{
    LostPort lost;
    lost.port = QString::fromStdString(VexoModbus.SerialPort);
    lost.network = ModbusClient::IsNetworkPort(VexoModbus.SerialPort);
    lost.usbSerialNumber = connectedUsbSerialNumber;
    {
        const BusLock busLock = BusLock::tryFor(VexoModbus, LostLinkLockWait);
        VexoModbus.Disconnect();
        VexoModbus.bConnectStatus = false;
        VexoModbus.bErrorStatus = false;
    }
    showPanelDisconnected();
    lostPort = lost;
    failedReconnects = 0;
    nextReconnect = Clock::now();
    nextPortListScan = Clock::now();
    const QString waiting =
        lost.network
            ? tr("Ожидание шлюза %1: связь восстановится, когда он ответит").arg(lost.port)
            : tr("Ожидание устройства %1: связь восстановится, когда оно вернётся").arg(lost.port);
    VexoModbus.SetStatus(windowStatus(waiting, StatusColor::Red));
}

void MyForm::tryLostPort()
{
    if (lostPort->network) {
        // Nothing tells a gateway's return but a connect that gets through.
        serialPort1.PortName = lostPort->port;
        startConnect(false);
        return;
    }
    const bool scanList = Clock::now() >= nextPortListScan;
    if (scanList)
        nextPortListScan = Clock::now() + PortListScanInterval;
    const QString where = FindReturnedPort(*lostPort, scanList);
    if (where.isEmpty())
        return; // not back yet
    if (where != serialPort1.PortName) {
        serialPort1.PortName = where; // the same adapter under another name
        ScanCOMPorts();
    }
    // The port is there again, but a driver may still be setting it up: a failure only waits
    // longer.
    if (connectNow().connected) {
        stopWaitingForPort();
        ++reconnects;
        showPanelConnected();
    } else {
        reconnectFailed();
    }
}

void MyForm::reconnectFailed()
{
    ++failedReconnects;
    nextReconnect = Clock::now() + ReconnectBackoff(failedReconnects, lostPort->network);
}

void MyForm::stopWaitingForPort()
{
    lostPort.reset();
    failedReconnects = 0;
}

// Read while the adapter is certainly there: after it is gone, nothing tells its number.
void MyForm::rememberConnectedPort()
{
    const QString port = QString::fromStdString(VexoModbus.SerialPort);
    connectedUsbSerialNumber =
        !portIsNetwork() && PortNameMayChange(port) ? UsbSerialNumberOf(port) : QString();
}

} // namespace Project2
