// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Connection panel: port scan, line settings, connect and disconnect, the panel's defaults
// button; and the status line.
#include "ui/MyForm.h"

#include "link/LinkTiming.h"
#include "link/NetworkAddress.h"
#include "ui/BusyCursor.h"
#include "ui/ConnectFailure.h"
#include "ui/LastConnection.h"
#include "ui/PortNames.h"
#include "ui/StatusText.h"
#include "ui_MyForm.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QToolTip>

#include <chrono>
#include <thread>

namespace Project2 {

namespace {

const QString NoPort = QStringLiteral("NULL");

// Pictures of the connect button (imgLConDisc).
constexpr int PictureConnect = 0;
constexpr int PictureDisconnect = 1;
constexpr int PictureBusy = 2;

// Space kept between the status text and the packet counter's caption.
constexpr int StatusGap = 6;

// The ballast's factory line settings, which "Сбр." brings the panel back to.
constexpr double FactoryAddress = FactorySlaveAddress;

// The panel's lists hold the line codes' entries in code order.
int stopBitsIndex(SerialStopBits stopBits)
{
    return codeFromStopBits(stopBits);
}

int parityIndex(SerialParity parity)
{
    return codeFromParity(parity);
}

} // namespace

void MyForm::connectConnection()
{
    // Port names differ at their end ("ttyUSB0", "ttyUSB1"): a name too long for the box loses
    // its beginning, never the digit that tells two adapters apart.
    ui->cmbCommPort->setTextElideMode(Qt::ElideLeft);
    // A port the system does not list (a pseudo-terminal, a by-id path) or a gateway's address
    // (tcp://HOST:PORT, mbap://HOST:PORT) is typed into the box.
    ui->cmbCommPort->setEditable(true);
    ui->cmbCommPort->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed port from the list would turn ":1234" and Enter into ":12345".
    ui->cmbCommPort->setCompleter(nullptr);
    connect(ui->cmbCommPort->lineEdit(), &QLineEdit::editingFinished, this,
            &MyForm::cmbCommPort_TextEntered);
    connectReconnect();
    connect(ui->cmbCommPort, &ListComboBox::listOpened, this, &MyForm::cmbCommPort_DropDown);
    connect(ui->cmbCommPort, &ListComboBox::listClosed, this, &MyForm::cmbCommPort_DropDownClosed);
    connect(ui->cmbCommSpeed, &ListComboBox::listClosed, this, &MyForm::cmbCOMSpeed_DropDownClosed);
    connect(ui->cmbCommStopBits, &ListComboBox::listClosed, this,
            &MyForm::cmbCommStopBits_DropDownClosed);
    connect(ui->cmbCommParity, &ListComboBox::listClosed, this,
            &MyForm::cmbCommParity_DropDownClosed);
    // What a closed box shows after a key, a typed letter or the wheel is what connecting uses.
    connect(ui->cmbCommPort, &ListComboBox::chosenWhileClosed, this,
            &MyForm::cmbCommPort_DropDownClosed);
    connect(ui->cmbCommSpeed, &ListComboBox::chosenWhileClosed, this,
            &MyForm::cmbCOMSpeed_DropDownClosed);
    connect(ui->cmbCommStopBits, &ListComboBox::chosenWhileClosed, this,
            &MyForm::cmbCommStopBits_DropDownClosed);
    connect(ui->cmbCommParity, &ListComboBox::chosenWhileClosed, this,
            &MyForm::cmbCommParity_DropDownClosed);
    connect(ui->numericUpDownMbAdr, &UserSpinBox::userValueChanged, this,
            &MyForm::numericUpDownMbAdr_ValueChanged);
    connect(ui->buttonConnect, &QPushButton::clicked, this, &MyForm::buttonConnect_Click);
    connect(ui->buttonSetMBAdr100, &QPushButton::clicked, this, &MyForm::buttonSetMBAdr100_Click);
}

// A remembered port that is gone is not an error: the scan then chooses as on a first start. A
// port named on the command line was asked for in this very run, so it wins over the memory,
// unless the memory names one of those ports itself.
void MyForm::restoreLastConnection()
{
    const LastConnection last = LastConnection::load();
    serialPort1.PortName = ExtraSerialPorts.isEmpty() || ExtraSerialPorts.contains(last.port)
                               ? last.port
                               : ExtraSerialPorts.first();
    // An address is no port the system lists: the list offers it again like a typed one.
    if (ModbusClient::IsNetworkPort(last.port.toStdString()))
        typedPorts << last.port;
    networkResponseTimeoutMs = last.networkTimeoutMs;
    serialPort1.BaudRate = last.baudRate;
    serialPort1.Parity = last.parity;
    serialPort1.StopBits = last.stopBits;
    ui->numericUpDownMbAdr->setValueSilently(last.address);
    ui->checkBox1->setChecked(last.toolTips);
}

void MyForm::rememberLastConnection() const
{
    LastConnection last;
    if (serialPort1.PortName != NoPort)
        last.port = serialPort1.PortName;
    last.baudRate = serialPort1.BaudRate;
    last.parity = serialPort1.Parity;
    last.stopBits = serialPort1.StopBits;
    last.address = qRound(ui->numericUpDownMbAdr->value());
    last.toolTips = ui->checkBox1->isChecked();
    last.networkTimeoutMs = networkResponseTimeoutMs;
    last.save();
}

// Runs at start-up and every time the port list opens, so a USB adapter plugged in meanwhile
// shows up without restarting the tool.
void MyForm::ScanCOMPorts()
{
    const QString remembered = serialPort1.PortName;
    ui->cmbCommPort->clear();
    ui->cmbCommSpeed->setCurrentIndex(-1);

    const QList<PortEntry> ports = ListSerialPorts(ExtraSerialPorts + typedPorts);
    AvailableSerialPorts.clear();
    for (const PortEntry &port : ports) {
        AvailableSerialPorts << port.location;
        ui->cmbCommPort->addItem(port.displayName);
        // The list shows short names; the full path is a hover away.
        ui->cmbCommPort->setItemData(ui->cmbCommPort->count() - 1, port.location, Qt::ToolTipRole);
    }

    const int chosen = ChoosePortIndex(ports, remembered);
    if (chosen < 0)
        return; // no port at all: the chosen settings and their display stay as they were
    serialPort1.PortName = AvailableSerialPorts[chosen];
    ui->cmbCommPort->setCurrentIndex(chosen);
    DisplayCOMPortSetting();
}

void MyForm::DisplayCOMPortSetting()
{
    const bool portChosen = serialPort1.PortName != NoPort;
    if (portChosen) {
        ui->cmbCommSpeed->setCurrentIndex(
            ui->cmbCommSpeed->findText(QString::number(serialPort1.BaudRate)));
        ui->cmbCommStopBits->setCurrentIndex(stopBitsIndex(serialPort1.StopBits));
        ui->cmbCommParity->setCurrentIndex(parityIndex(serialPort1.Parity));
    } else {
        ui->cmbCommSpeed->setCurrentIndex(-1);
        ui->cmbCommStopBits->setCurrentIndex(-1);
        ui->cmbCommParity->setCurrentIndex(-1);
    }
    ui->buttonConnect->setEnabled(portChosen);
    // A gateway runs the serial side at its own settings: nothing here to choose.
    enableLineBoxes(portChosen && !portIsNetwork());
    showWholePort();
}

// The narrow box shows the end of a long name (a by-id path, a gateway's address); the whole of
// it is a hover away, unless the box is saying what is wrong with a typed address.
void MyForm::showWholePort()
{
    const bool sayingWhatIsWrong =
        serialPort1.PortName == NoPort && !ui->cmbCommPort->toolTip().isEmpty();
    if (!sayingWhatIsWrong)
        ui->cmbCommPort->setToolTip(serialPort1.PortName == NoPort ? QString()
                                                                   : serialPort1.PortName);
}

bool MyForm::portIsNetwork() const
{
    return ModbusClient::IsNetworkPort(serialPort1.PortName.toStdString());
}

void MyForm::enableLineBoxes(bool enabled)
{
    ui->cmbCommSpeed->setEnabled(enabled);
    ui->cmbCommStopBits->setEnabled(enabled);
    ui->cmbCommParity->setEnabled(enabled);
}

// What the box shows after typing is taken as the port: a choice from the list changes nothing
// here; a gateway's address is checked first and refused with the reason.
void MyForm::cmbCommPort_TextEntered()
{
    const QString typed = ui->cmbCommPort->currentText().trimmed();
    const int index = ui->cmbCommPort->currentIndex();
    if (index >= 0 && typed == ui->cmbCommPort->itemText(index)) {
        ui->cmbCommPort->setToolTip(QString());
        // The listed port typed again after a refused address: it is the chosen one again.
        if (serialPort1.PortName != AvailableSerialPorts.value(index))
            cmbCommPort_DropDownClosed();
        showWholePort();
        return;
    }
    if (typed.isEmpty()) {
        if (index >= 0)
            ui->cmbCommPort->setEditText(ui->cmbCommPort->itemText(index));
        return;
    }
    if (ModbusClient::IsNetworkPort(typed.toStdString())) {
        const ParsedNetworkAddress parsed = parseNetworkAddress(typed.toStdString());
        if (!parsed.address) {
            const QString problem = AddressProblemText(typed, parsed.problem);
            ui->cmbCommPort->setToolTip(problem);
            QToolTip::showText(ui->cmbCommPort->mapToGlobal(QPoint(0, ui->cmbCommPort->height())),
                               problem, ui->cmbCommPort);
            // Nothing is chosen until the address is right; the text stays to be corrected.
            serialPort1.PortName = NoPort;
            DisplayCOMPortSetting();
            return;
        }
    }
    ui->cmbCommPort->setToolTip(QString());
    if (deviceSession->waitingForPort() &&
        deviceSession->lostPort()->port != QFile::encodeName(typed).toStdString())
        deviceSession->stopWaitingForPort();
    typedPorts.removeAll(typed);
    typedPorts.prepend(typed);
    serialPort1.PortName = typed;
    ScanCOMPorts();
}

void MyForm::SetTimerSettingsBySpeedConnection(std::uint32_t baudrate)
{
    VexoModbus.ConnectionTimeout =
        responseTimeoutFor(serialPort1.PortName, static_cast<int>(baudrate));
}

// Through a gateway the network and the gateway's own serial side set the pace, not a rate
// chosen here.
int MyForm::responseTimeoutFor(const QString &port, int baudrate) const
{
    return ModbusClient::IsNetworkPort(port.toStdString())
               ? networkResponseTimeoutMs
               : ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baudrate));
}

LineEndpoint MyForm::panelEndpoint() const
{
    LineEndpoint endpoint;
    endpoint.port = QFile::encodeName(serialPort1.PortName).toStdString();
    endpoint.baud = serialPort1.BaudRate;
    endpoint.parity = serialPort1.Parity;
    endpoint.stopBits = serialPort1.StopBits;
    endpoint.address = qRound(ui->numericUpDownMbAdr->value());
    endpoint.responseTimeoutMs = responseTimeoutFor(serialPort1.PortName, serialPort1.BaudRate);
    return endpoint;
}

void MyForm::cmbCommPort_DropDown()
{
    ScanCOMPorts();
}

void MyForm::cmbCommPort_DropDownClosed()
{
    const int index = ui->cmbCommPort->currentIndex();
    serialPort1.PortName =
        index >= 0 && index < AvailableSerialPorts.size() ? AvailableSerialPorts[index] : NoPort;
    // Another port chosen: the one that went away is no longer waited for.
    if (deviceSession->waitingForPort() &&
        deviceSession->lostPort()->port != QFile::encodeName(serialPort1.PortName).toStdString())
        deviceSession->stopWaitingForPort();
    DisplayCOMPortSetting();
}

void MyForm::cmbCOMSpeed_DropDownClosed()
{
    if (serialPort1.PortName == NoPort) {
        ui->cmbCommSpeed->setCurrentIndex(-1);
        return;
    }
    bool isNumber = false;
    const int baudrate = ui->cmbCommSpeed->currentText().toInt(&isNumber);
    if (ui->cmbCommSpeed->currentIndex() >= 0 && isNumber)
        serialPort1.BaudRate = baudrate;
}

void MyForm::cmbCommStopBits_DropDownClosed()
{
    if (serialPort1.PortName != NoPort)
        takePanelStopBits();
    DisplayCOMPortSetting();
}

void MyForm::cmbCommParity_DropDownClosed()
{
    if (serialPort1.PortName != NoPort)
        takePanelParity();
    DisplayCOMPortSetting();
}

// The port settings follow the panel's lists; an entry the lists do not have changes nothing.
void MyForm::takePanelStopBits()
{
    const int index = ui->cmbCommStopBits->currentIndex();
    if (const auto stopBits = index < 0 ? std::nullopt : stopBitsFromCode(index))
        serialPort1.StopBits = *stopBits;
}

void MyForm::takePanelParity()
{
    const int index = ui->cmbCommParity->currentIndex();
    if (const auto parity = index < 0 ? std::nullopt : parityFromCode(index))
        serialPort1.Parity = *parity;
}

// Applies at once, also while connected: the next request goes to the new address, so the user
// can find a ballast whose address is unknown without reconnecting each time. What was waiting
// to be written to the ballast at the old address is not sent to the new one.
void MyForm::numericUpDownMbAdr_ValueChanged()
{
    deviceSession->setSlave(qRound(ui->numericUpDownMbAdr->value()));
}

void MyForm::buttonConnect_Click()
{
    if (saveRunning()) // the save owns the line until it is over
        return;
    if (deviceSession->connectInFlight()) {
        const bool automatic = !deviceSession->connectInFlightByUser();
        deviceSession->abandonConnect();
        connectPoll.stop();
        if (!automatic) {
            // A second press while a gateway is being reached: the user no longer waits for it.
            ui->buttonConnect->setImageIndex(PictureConnect);
            return;
        }
    }
    // The user's press wins over a link waiting for its port: it does what it says now.
    deviceSession->stopWaitingForPort();
    ui->buttonConnect->setImageIndex(PictureBusy);
    ui->buttonConnect->repaint();

    if (VexoModbus.Connected())
        closeLinkFromPanel();
    else if (portIsNetwork())
        startConnect();
    else if (!openLinkFromPanel())
        ui->buttonConnect->setImageIndex(PictureConnect);
}

// The panel shows the outcome when the session tells of it (connectFinished); a failure's box
// waits until the busy cursor is gone.
bool MyForm::openLinkFromPanel()
{
    SetTimerSettingsBySpeedConnection(static_cast<std::uint32_t>(serialPort1.BaudRate));
    ConnectOutcome outcome;
    {
        const BusyCursor busy; // the wait for the line may take up to a second
        const QScopedValueRollback deferring(deferConnectFailure, true);
        outcome = deviceSession->connectNow(endpointToConnect(), true);
    }
    if (!outcome.connected)
        showConnectFailure(serialPort1.PortName, outcome.failure,
                           QString::fromStdString(outcome.message));
    return outcome.connected;
}

// The exchange thread opens the link between two of its passes; the window keeps running and
// looks for the outcome every few ms.
void MyForm::startConnect()
{
    SetTimerSettingsBySpeedConnection(static_cast<std::uint32_t>(serialPort1.BaudRate));
    deviceSession->startConnect(endpointToConnect(), true);
    connectPoll.start();
}

void MyForm::closeLinkFromPanel()
{
    {
        const BusyCursor busy;
        deviceSession->disconnect(); // the user's disconnect is never undone
    }
    showPanelDisconnected();
}

void MyForm::showPanelConnected()
{
    ui->cmbCommPort->setEnabled(false);
    ui->cmbCommSpeed->setEnabled(false);
    ui->cmbCommStopBits->setEnabled(false);
    ui->cmbCommParity->setEnabled(false);
    ui->buttonInputService->setEnabled(true);
    ui->buttonConnect->setImageIndex(PictureDisconnect);
}

void MyForm::showPanelDisconnected()
{
    ui->cmbCommPort->setEnabled(true);
    enableLineBoxes(!portIsNetwork());
    ui->buttonConnect->setImageIndex(PictureConnect);
    ui->buttonInputService->setEnabled(false);
}

void MyForm::showConnectFailure(const QString &port, LineOpenFailure failure,
                                const QString &technical)
{
    QMessageBox box(QMessageBox::Critical, tr("Ошибка"), QString(), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText); // a port name is the user's text, not markup
    box.setText(tr("Возможно %1 занят").arg(port));
    box.setDetailedText(ConnectFailureDetail(failure, technical));
    box.exec();
}

// Writes nothing to the ballast: only the tool's own connection goes back to the factory line
// settings, reopened with them when it was open.
void MyForm::buttonSetMBAdr100_Click()
{
    ui->numericUpDownMbAdr->setValueSilently(FactoryAddress);
    const Endpoint factory;
    ui->cmbCommSpeed->setCurrentIndex(codeFromBaud(factory.baud).value_or(0));
    ui->cmbCommStopBits->setCurrentIndex(stopBitsIndex(factory.stopBits));
    ui->cmbCommParity->setCurrentIndex(parityIndex(factory.parity));

    const BusyCursor busy;
    bool wasConnected = false;
    bool reopened = true;
    // Another address: what waited for the ballast at the old one is not sent to this one.
    deviceSession->setSlave(static_cast<int>(FactoryAddress));
    {
        const BusLock busLock(VexoModbus);
        // Through a gateway only the address changes, and it applies without reopening.
        wasConnected = VexoModbus.Connected() && !portIsNetwork();
        if (wasConnected) {
            ui->buttonConnect->setImageIndex(PictureBusy);
            repaint();
            VexoModbus.Disconnect();
            std::this_thread::sleep_for(timing.reopenPause);
        }

        bool isNumber = false;
        const int baudrate = ui->cmbCommSpeed->currentText().toInt(&isNumber);
        if (isNumber)
            serialPort1.BaudRate = baudrate;
        serialPort1.StopBits = SerialStopBits::One;
        serialPort1.Parity = SerialParity::None;

        // The new rate needs its own response timeout, as on every other connect.
        SetTimerSettingsBySpeedConnection(static_cast<std::uint32_t>(serialPort1.BaudRate));
        if (wasConnected) {
            reopened = deviceSession->reopen(endpointToConnect());
        } else {
            VexoModbus.Baudrate = serialPort1.BaudRate;
            VexoModbus.Parity = serialPort1.Parity;
            VexoModbus.StopBits = serialPort1.StopBits;
        }
    }

    if (wasConnected && reopened) {
        ui->buttonConnect->setImageIndex(PictureDisconnect);
        return;
    }
    if (wasConnected) {
        showPanelDisconnected();
        // The port may have been taken or unplugged during the pause; the status line says why
        // the link is now closed, since nothing else would.
        VexoModbus.SetStatus(windowStatus(
            tr("Не удалось снова открыть %1, соединение закрыто").arg(serialPort1.PortName),
            StatusColor::Red));
    }
    // Not connected: the boxes follow the new settings (and stay empty without a port).
    DisplayCOMPortSetting();
}

void MyForm::ShowStatusMessage()
{
    const LinkStatus status = VexoModbus.Status();
    // The text grows to the right up to the packet counter's caption; a longer one (a by-id path)
    // loses its middle, and the whole text is a hover away.
    // A reset that waits for the ballast (or just went out) is said after the link's own news.
    QString text = statusText(status);
    if (const QString resets = waitingResets.note(WaitingResets::Clock::now()); !resets.isEmpty())
        text += QStringLiteral("; ") + resets;
    const int room = ui->label38->x() - StatusGap - ui->labelSoftState->x();
    const QString shown = ui->labelSoftState->fontMetrics().elidedText(text, Qt::ElideMiddle, room);
    ui->labelSoftState->setText(shown);
    ui->labelSoftState->setToolTip(shown == text ? QString() : text);
    const QColor colour = status.color == StatusColor::Red ? QColor(Qt::red) : QColor(Qt::black);
    QPalette palette = ui->labelSoftState->palette();
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        ui->labelSoftState->setPalette(palette);
    }
    ui->labelRXTXPackets->setText(
        QStringLiteral("%1/%2").arg(VexoModbus.TXPackets.load()).arg(VexoModbus.RXPackets.load()));
}

} // namespace Project2
