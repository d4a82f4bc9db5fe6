// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MyForm.h"

#include "BuildConfig.h"

#include "ui/FontSetup.h"
#include "ui/LineLists.h"
#include "ui/trends/TrendsWindow.h"
#include "ui_MyForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QScreen>

namespace Project2 {

namespace {
constexpr int LinkResponseTimeoutMs = 500;

// The program's name and version, for the recordings' header.
std::string toolName()
{
    std::string name = "vexo-control ";
    name.append(BuildConfig::Version);
    return name;
}

constexpr int LinkRetries = 1;
} // namespace

// The order is the start-up order of the tool: nothing talks to the line before the controls
// exist, and the exchange thread starts last, when everything it may meet is in place. Any
// failure throws out of here; the members built so far are released and no thread is left running.
MyForm::MyForm(QStringList extraPorts, FormTiming formTiming, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    // 1. The session: the device link and the exchange thread, not started.
    , deviceSession(std::make_unique<DeviceSession>(
          toolName(), &portWatcher,
          SessionTiming{.passPause = formTiming.passPause, .switchOver = formTiming.switchOver},
          statusSourceText))
    , VexoModbus(deviceSession->VexoModbus)
    , lineLog(deviceSession->lineLog)
    , recorder(deviceSession->recorder)
    , timing(formTiming)
    , ExtraSerialPorts(std::move(extraPorts))
{
    deviceSession->addObserver(this);
    // 2. Every control, their connections and the running display timer.
    buildControls();
    // 3. The device link (connected only by the connect button).
    VexoModbus.NumberOfRetries = LinkRetries;
    VexoModbus.ConnectionTimeout = LinkResponseTimeoutMs;
    // 4.
    timerForDisplay.setInterval(timing.display);
    // The line and tooltip choices of the last run, before the switch and the scan read them.
    restoreLastConnection();
    // 5.
    toolTip1.setActive(ui->checkBox1->isChecked());
    // 6.
    ScanCOMPorts();
    // The recorder hears the exchange thread from its first pass.
    connectRecorder();
    // 7.
    deviceSession->start();
}

MyForm::~MyForm()
{
    // A window destroyed without being closed still stops the thread before the link goes.
    MyForm_FormClosing();
    // The port box's editor loses its focus while the form's children are deleted, after this
    // part of the window is gone; its news must not reach the form any more.
    disconnect(ui->cmbCommPort->lineEdit(), nullptr, this, nullptr);
}

void MyForm::buildControls()
{
    FontSetup::installFonts();
    ui = std::make_unique<Ui::MyForm>();
    // The form keeps its own area; the menu bar sits above it and fixes the window's size.
    formArea = new QWidget(this);
    ui->setupUi(formArea);
    fillLineLists(ui->cmbCommSpeed, ui->cmbCommStopBits, ui->cmbCommParity);
    fillLineLists(ui->comboBoxDeviceMBBaudRate, ui->comboBoxDeviceMBStopBits,
                  ui->comboBoxDeviceMBParity);
    setWindowTitle(formArea->windowTitle());
    FontSetup::usePixelSizes(this);
    buildMenuBar();
    attachPictures();
    applySystemColours();
    centreOnScreen();

    connect(&timerForDisplay, &QTimer::timeout, this, &MyForm::timerForDisplay_Tick);
    timerForDisplay.start(timing.display);
    connect(ui->checkBox1, &QCheckBox::toggled, this, &MyForm::checkBox1_CheckedChanged);

    connectConnection();
    connectMonitoring();
    connectRegisters();
    connectOnline();
    connectSetup();
    connectDeviceModbus();
    connectService();
    connectSave();
}

void MyForm::attachPictures()
{
    registerPictureResources();
    QIcon icon;
    for (const int side : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icon/%1.png").arg(side), QSize(side, side));
    setWindowIcon(icon);
    ui->pictureBox1->setPixmap(QPixmap(QStringLiteral(":/pictureBox1.png")));

    const auto button = [](PictureButton *control, const ImageList &list, int index) {
        control->setImageList(list);
        control->setImageIndex(index);
    };
    button(ui->buttonConnect, imgLConDisc, 0);
    button(ui->buttonInputService, imgLServBut, 0);
    button(ui->buttonSaveSetting, imgLSaveBut, 0);
    button(ui->buttonApplyTemplate, imgLOkClose, 0);
    button(ui->buttonAddTemplate, imgLOkClose, 1);
    button(ui->buttonDeleteTemplate, imgLOkClose, 2);
    button(ui->butOnOffOnline, imgLOnOff2, 0);
    button(ui->butOnOffAfterStart, imgLOnOff2, 0);

    const auto label = [](PictureLabel *control, const ImageList &list, int index) {
        control->setImageList(list);
        control->setImageIndex(index);
    };
    label(ui->labelSystemState, imgLSysState, 17);
    label(ui->labelStartModeSelector, imgLLampStartMode, 0);
    ui->labelStartModeSelector->setPictureAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label(ui->labelStabModeSelector, imgLSlideSwitch, 0);
    label(ui->labelSwitchEnableProtectionLeakageFromLampCable, imgLSlideSwitch, 0);
    label(ui->labelSwitchEnableProtectionLeakageInLampCable, imgLSlideSwitch, 0);
    label(ui->labelSwitchDeviceMBAutoOffEnableIfDisconnected, imgLSlideSwitch, 0);
}

// Colours that follow the desktop's scheme cannot be fixed in the form file.
void MyForm::applySystemColours()
{
    for (QLineEdit *box : {ui->textBoxTimeBeforStart, ui->textBoxVoltage, ui->textBoxPower,
                           ui->textBoxLampCurrent, ui->textBoxTemperature, ui->textBoxUARTErrors,
                           ui->textBoxFreqLamp, ui->textBoxFreqCathodes}) {
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Light));
        box->setPalette(colours);
    }
    // The flag numbers keep the desktop's text colour inside the dark red group.
    const QPalette desktop = QApplication::palette();
    for (int flag = 0; flag < 16; ++flag) {
        auto *number = findChild<QLabel *>(QStringLiteral("labelTextFlagError%1").arg(flag));
        QPalette colours = number->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colours.setColor(group, QPalette::WindowText,
                             desktop.color(group, QPalette::WindowText));
        number->setPalette(colours);
    }
}

void MyForm::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void MyForm::timerForDisplay_Tick()
{
    // The tick only posts the refresh and returns; the refresh runs from the event queue.
    QMetaObject::invokeMethod(this, &MyForm::DisplayMainScreen, Qt::QueuedConnection);
}

// One refresh pass: every step, always in this order, all showing the same link and mode.
void MyForm::DisplayMainScreen()
{
    // The save runs on the exchange thread (MyForm_Save.cpp); the window stays live but does not
    // refresh until the session reports its end.
    if (saveRunning())
        return;
    const bool reconnecting =
        deviceSession->waitingForPort() ||
        (deviceSession->connectInFlight() && !deviceSession->connectInFlightByUser());
    RefreshPass pass = RefreshPass::take(VexoModbus, InputServiceLogin, reconnecting);
    DisplayModbusRegisters(pass);
    DisplayStatus(pass);
    DisplayMonitoringData(pass);
    DisplayTypeAndSoftVersion(pass);
    DisplayErrorsFlags(pass);
    DisplayControlOnline(pass);
    DisplayResourceData(pass);
    DisplayServiceButtons(pass);
    DisplaySetupSetting(pass);
    FollowWaitingResets(pass);
    ShowStatusMessage();
    ShowBallastName();
    offerToolsWhenSilent();
    SendDeferredSave(); // after the displays: it may start the save on the exchange thread
}

void MyForm::checkBox1_CheckedChanged()
{
    toolTip1.setActive(ui->checkBox1->isChecked());
}

void MyForm::closeEvent(QCloseEvent *event)
{
    MyForm_FormClosing();
    event->accept();
}

// The exchange thread ends (never in the middle of a request) before the link is closed under it.
void MyForm::MyForm_FormClosing()
{
    if (shutDown)
        return;
    shutDown = true;
    closeTools(); // a search in progress ends before the link and the frame log go
    rememberLastConnection();
    timerForDisplay.stop();
    linkWatch.stop();
    connectPoll.stop();
    // What the session does from here on is nothing the window shows.
    deviceSession->removeObserver(this);
    disconnectRecorder();
    // A gateway being reached does not hold up the closing; the exchange thread ends before the
    // port is closed, and the autosave writes what is left.
    deviceSession->shutDown();
    trends.reset();
    replays.clear();
}

} // namespace Project2
