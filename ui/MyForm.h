// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BuildConfig.h"
#include "backup/SettingsFile.h"
#include "link/ExchangeLoop.h"
#include "link/FrameLog.h"
#include "link/ModbusClient.h"
#include "link/SerialLine.h"
#include "link/VexoModbusClass.h"
#include "record/AutosaveWorker.h"
#include "record/LinkRecorder.h"
#include "record/Recorder.h"
#include "ui/ImageList.h"
#include "ui/Language.h"
#include "ui/PortReturn.h"
#include "ui/RefreshPass.h"
#include "ui/RegisterDump.h"
#include "ui/RegisterHighlight.h"
#include "ui/StatusText.h"
#include "ui/widgets/HoverTracker.h"
#include "ui/widgets/ToolTipSwitch.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace Ui {
class MyForm;
}

namespace Project2 {

namespace Trends {
class RecordingLoader;
class TrendsWindow;
} // namespace Trends

class UserSpinBox;
class DisplayCheckBox;
class FinderWindow;
class LineViewWindow;
class SettingsCompareWindow;

// Line settings chosen in the connection panel. Nothing opens them here; connecting copies them
// into the device link.
struct SerialPortSettings
{
    QString PortName = QStringLiteral("COM9"); // "NULL": no port chosen
    int BaudRate = 9600;
    SerialParity Parity = SerialParity::None;
    SerialStopBits StopBits = SerialStopBits::One;
    int DataBits = 8;
};

// The one window of the tool. It owns the device link, the exchange thread, the display timer and
// every control for its whole life.
//
// The class is split by area; each file connects its own controls in its connect...() function
// and holds the refresh steps and handlers of its area:
//   MyForm.cpp              construction, start-up, shut-down, refresh order, tooltip switch
//   MyForm_Connection.cpp   connection panel, port scan, status line
//   MyForm_Monitoring.cpp   state, measured values, identity, error flags, operating time
//   MyForm_Registers.cpp    register dump and the hover table that highlights registers
//   MyForm_Online.cpp       online on/off and level
//   MyForm_Setup.cpp        lamp setup editor
//   MyForm_DeviceModbus.cpp the ballast's own Modbus settings
//   MyForm_Service.cpp      service mode
//   MyForm_Save.cpp         saving with reconnection, resets, calibration
//   MyForm_Menu.cpp         the menu bar above the form, the About box, the manual, the language
//
// Threads: everything here runs on the UI thread except the exchange loop, which shares only the
// register cells and the link's published state with it, and the autosave's worker, which reads
// the recorder and does the disk's work of the autosave.
class MyForm : public QWidget
{
    Q_OBJECT

public:
    // `extraPorts`: device paths that every port scan offers besides the ports the system lists
    // (pseudo-terminals, /dev/serial/by-id links).
    explicit MyForm(QStringList extraPorts = {}, QWidget *parent = nullptr);
    ~MyForm() override;
    MyForm(const MyForm &) = delete;
    MyForm &operator=(const MyForm &) = delete;

    // Every frame of the line, for the line view; declared before the link, which writes to it.
    // It keeps frames only once the line view has been opened (MyForm_Tools.cpp).
    FrameLog lineLog{FrameLog::DefaultCapacity, false};
    // The tool's memory of the ballast: every exchange pass and change since the start.
    // Declared before the link and the exchange thread, which use it until they are gone.
    Record::Recorder recorder;

    // The one device link. Public like the register cells: the window's handlers, its refresh and
    // the tests all work on it.
    VexoModbusClass VexoModbus;
    // The registers of the control under the pointer, for the register dump.
    RegisterHighlight dumpHighlight;

    // --- MyForm_Tools.cpp: the windows around the form ----------------------------------------
    // «Сервис» → «Найти аппарат…»
    FinderWindow *openFinder();
    // «Вид» → «Обмен по линии»
    LineViewWindow *openLineView();
    // --- MyForm_Recorder.cpp: what the menu offers -------------------------------------------
    Trends::TrendsWindow *showTrends();
    void saveRecordingAs();
    bool saveRecording(const QString &path);
    void openRecordingDialog();
    // Reads the file in the background with a progress dialog; a replay window opens once it
    // is read, a message says why when it is no recording.
    void openRecording(const QString &path);
    // The replay windows opened so far, oldest first.
    std::vector<Trends::TrendsWindow *> replayWindows() const;
    bool autosaveOn() const;
    void setAutosave(bool on); // remembered for the next start
    static QString autosaveDirectory();
    const Record::AutosaveWorker *autosaveWorker() const { return autosave.get(); }

    bool exchangeRunning() const { return ModbusDataExchange && ModbusDataExchange->isRunning(); }

    // --- MyForm_Reconnect.cpp ----------------------------------------------------------------
    // Links brought back by themselves after their port went away and came back.
    std::uint64_t automaticReconnects() const { return reconnects; }
    bool waitingForPort() const { return lostPort.has_value(); }

    // --- MyForm_SettingsFile.cpp: the ballast's settings as a file (the «Файл» menu) -----------
    void saveDeviceSettingsToFile(); // «Сохранить настройки аппарата…»
    void compareWithFile();          // «Сравнить с файлом…»
    // The compare window for a file already read (one window, reused).
    SettingsCompareWindow *openCompareWindow(const Backup::SettingsFile &file, const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // --- MyForm.cpp ---------------------------------------------------------------------------
    void buildControls();
    void attachPictures();
    void applySystemColours();
    void centreOnScreen();
    void timerForDisplay_Tick();
    void DisplayMainScreen();
    void checkBox1_CheckedChanged();
    void MyForm_FormClosing();

    // --- MyForm_Connection.cpp -----------------------------------------------------------------
    void connectConnection();
    void ScanCOMPorts();
    void DisplayCOMPortSetting();
    void SetTimerSettingsBySpeedConnection(std::uint32_t baudrate);
    void cmbCommPort_DropDown();
    void cmbCommPort_DropDownClosed();
    void cmbCOMSpeed_DropDownClosed();
    void cmbCommStopBits_DropDownClosed();
    void cmbCommParity_DropDownClosed();
    void numericUpDownMbAdr_ValueChanged();
    void buttonConnect_Click();
    void buttonSetMBAdr100_Click(); // "Сбр.": the panel back to the factory line settings
    // Step 10 shows the link's own news (text, colour, counters) in every link condition.
    void ShowStatusMessage(); // refresh step 10
    // The panel's choices and the tooltip switch from the last run, and kept for the next.
    void restoreLastConnection();
    void rememberLastConnection() const;
    // Opens the link with the panel's settings; false (link closed) with the error box shown.
    bool openLinkFromPanel();
    void closeLinkFromPanel();
    void showPanelConnected();
    void showPanelDisconnected();
    void takePanelStopBits();
    void takePanelParity();
    void showConnectFailure(const QString &port, int systemError, const QString &technical);
    // The port box takes a typed port: a device path, or a gateway's network address.
    void cmbCommPort_TextEntered();
    bool portIsNetwork() const;
    void enableLineBoxes(bool enabled);
    // Copies the panel's choices into the link before a connect.
    void preparePanelConnect();
    // A gateway's address is connected on the exchange thread, so the window never waits for a
    // host that does not answer; the outcome is picked up by connectPoll.
    struct ConnectOutcome
    {
        bool connected = false;
        bool abandoned = false; // a press or the window's closing came first
        std::string message;
        int systemError = 0;
    };
    // Opens the link with the panel's choices, on this thread (a serial port opens at once).
    ConnectOutcome connectNow();
    void startConnect(bool byUser);
    void pollConnect();
    void connectFinished(const ConnectOutcome &outcome, bool byUser);
    // Gives up a connect in flight: it ends at once (or closes again if it got through).
    void abandonConnect();
    bool connectInFlight() const { return pendingConnect.has_value(); }
    struct PendingConnect
    {
        std::future<ConnectOutcome> outcome;
        bool byUser = true;
        QString port;
    };
    std::optional<PendingConnect> pendingConnect;
    std::atomic<std::uint64_t> connectGeneration{0};
    QTimer connectPoll;
    QStringList typedPorts; // typed into the port box (and the remembered address), newest first
    int networkResponseTimeoutMs = 1000;

    // --- MyForm_Reconnect.cpp: links that come back --------------------------------------------
    // A link whose port went away (not one the user closed) is closed, its port watched for,
    // and opened again when the port is back; a press of the connect button ends the waiting.
    void connectReconnect();
    void watchLink();
    void lineLost();
    void tryLostPort();
    void stopWaitingForPort();
    void rememberConnectedPort();
    void reconnectFailed();
    QTimer linkWatch;
    std::optional<LostPort> lostPort;
    QString connectedUsbSerialNumber;
    int failedReconnects = 0;
    std::chrono::steady_clock::time_point nextReconnect{};
    std::chrono::steady_clock::time_point nextPortListScan{};
    std::uint64_t reconnects = 0;

    // --- MyForm_Monitoring.cpp -----------------------------------------------------------------
    void connectMonitoring();
    // Every refresh step shows the pass it is handed, not the link as it is by then.
    void DisplayStatus(const RefreshPass &pass);             // refresh step 2
    void DisplayMonitoringData(const RefreshPass &pass);     // refresh step 3
    void DisplayTypeAndSoftVersion(const RefreshPass &pass); // refresh step 4
    void DisplayErrorsFlags(const RefreshPass &pass);        // refresh step 5
    void DisplayResourceData(const RefreshPass &pass);       // refresh step 7

    // --- MyForm_Registers.cpp ------------------------------------------------------------------
    void connectRegisters();
    // The hover/leave table: control name -> (hover action, leave action).
    std::vector<HoverTracker::Binding> hoverTable();
    void DisplayModbusRegisters(const RefreshPass &pass); // refresh step 1

    // --- MyForm_Online.cpp ---------------------------------------------------------------------
    void connectOnline();
    void DisplayControlOnline(const RefreshPass &pass); // refresh step 6
    void butOnOffOnline_Click();
    void hScrollBarSetPowerOnLine_Scroll();
    void hScrollBarSetPowerOnLine_MouseCapture();
    void progressBarGetSetupForStabPrc_MouseClick(Qt::MouseButton button, QPoint position);

    // --- MyForm_Setup.cpp ----------------------------------------------------------------------
    void connectSetup();
    void DisplaySetupSetting(const RefreshPass &pass); // refresh step 9
    // Steps of DisplaySetupSetting. The two that feed the power-up warning return the value they
    // read with the link good, if any.
    std::optional<std::uint16_t> DisplayStartModeSelector(const RefreshPass &pass);
    std::optional<std::uint16_t> DisplayAfterPowerUpSwitch(const RefreshPass &pass);
    void DisplayAfterPowerUpLevel(const RefreshPass &pass);
    // The value-changed handler of all seven spin boxes: box i of SetupRules::setupSpinBoxes().
    void setupSpinBox_ValueChanged(std::size_t box);
    void labelStartMode_MouseClick(Qt::MouseButton button, QPoint position);
    void labelStabModeSelector_Click();
    void butOnOffAfterStart_Click();
    void hScrollBarSetPowerAfterStart_Scroll();
    void labelSwitchEnableProtectionLeakageFromLampCable_Click();
    void labelSwitchEnableProtectionLeakageInLampCable_Click();
    void toggleServiceSwitch(VexoDataClass &cell);

    // --- MyForm_DeviceModbus.cpp ---------------------------------------------------------------
    void connectDeviceModbus();
    void DisplayDeviceModbusSetting(const RefreshPass &pass); // part of refresh step 9
    void numericUpDownDeviceMBAdr_ValueChanged();
    void numericUpDownDeviceMBAutoOffTimeIfDisconnected_ValueChanged();
    void comboBoxDeviceMBBaudRate_DropDown();
    void comboBoxDeviceMBBaudRate_SelectedIndexChanged();
    void comboBoxDeviceMBBaudRate_DropDownClosed();
    void comboBoxDeviceMBStopBits_DropDown();
    void comboBoxDeviceMBStopBits_SelectedIndexChanged();
    void comboBoxDeviceMBStopBits_DropDownClosed();
    void comboBoxDeviceMBParity_DropDown();
    void comboBoxDeviceMBParity_SelectedIndexChanged();
    void comboBoxDeviceMBParity_DropDownClosed();
    void buttonDeviceMBSetDefaultAdr_Click();
    void labelVEXOModbusAutoOffSwitch_Click();
    // Shared by the group's three lists.
    void deviceListOpened(VexoDataClass &cell);
    void deviceListClosed(int selectedIndex, VexoDataClass &cell);

    // --- MyForm_Service.cpp --------------------------------------------------------------------
    void connectService();
    // Leaving super-service lowers the pass's mode for the steps after it.
    void DisplayServiceButtons(RefreshPass &pass); // refresh step 8
    void buttonInputService_Click();
    // The mode as the ballast reports it; every control that service mode unlocks asks these.
    bool CheckServiceMode() const;
    bool CheckSuperServiceMode() const;

    // --- MyForm_Recorder.cpp -------------------------------------------------------------------
    void connectRecorder();
    void disconnectRecorder();
    // A write error of the autosave, on the UI thread: it stops, and the user is told.
    void autosaveFailed(const Record::AutosaveWriter::Failure &failure);
    void recordingRead(Trends::RecordingLoader &loader);
    void recordSaveOutcome();
    // Its link-lost events keep the status line's message in the form's own words.
    Record::LinkRecorder linkRecorder{recorder, std::string("vexo-control ") + BuildConfig::Version,
                                      statusSourceText};
    std::unique_ptr<Record::AutosaveWorker> autosave; // its own thread for the disk
    bool autosaveEnabled = true;
    std::unique_ptr<Trends::TrendsWindow> trends;
    std::vector<std::unique_ptr<Trends::TrendsWindow>> replays;

    // --- MyForm_Save.cpp -----------------------------------------------------------------------
    void connectSave();
    void DisplayResetsAndCalibration(const RefreshPass &pass); // part of refresh step 9
    void buttonSaveSetting_Click();
    void button_ResetLampResource();
    void buttonResetMaxPoints_Click();
    void numericUpDownVoltageCalibr_ValueChanged();
    void numericUpDownPowerCalibr_ValueChanged();
    void numericUpDownLampCurrentCalibr_ValueChanged();
    void buttonResetCalibrateVoltage_Click();
    void buttonResetCalibratePower_Click();
    void buttonResetCalibrateLampCurrent_Click();
    // The save after its click: send, compare the line settings, reconnect when allowed, check.
    void sendSaveCommand();
    std::optional<LinkStatus> runSaveSequence();
    // A save asked for during a line error goes out from the refresh once the line is good.
    void SendDeferredSave();            // refresh step 11
    void reconnectWithDeviceSettings(); // throws, with the link closed, when the port stays shut
    void takeOverDeviceLineSettings();
    void putCoefficient(VexoDataClass &cell, int value);
    // A save is on the line (it may pause with the event loop running): no second save, no
    // connect and no refresh may start meanwhile.
    bool saveRunning = false;

    // --- MyForm_Menu.cpp -----------------------------------------------------------------------
    // Every menu and item of the menu bar is made in buildMenuBar(): a new tool adds its action
    // there, to the menu it belongs in. An empty menu stays disabled until it gets an item.
    void buildMenuBar();
    void connectAboutLink();
    void showAboutBox();
    void showUserManual();
    void syncToolTipAction();
    void buildLanguageMenu();
    void chooseLanguage(Language language);
    QWidget *formArea = nullptr; // the Designer form, 1144 x 821, under the menu bar
    QMenuBar *menuBar = nullptr;
    QMenu *menuFile = nullptr;                   // «Файл»
    QMenu *menuView = nullptr;                   // «Вид»
    QMenu *menuService = nullptr;                // «Сервис»
    QMenu *menuHelp = nullptr;                   // «Справка»
    QMenu *menuLanguage = nullptr;               // «Справка» → «Язык»
    QAction *actionSaveDeviceSettings = nullptr; // «Сохранить настройки аппарата…»
    QAction *actionCompareWithFile = nullptr; // «Сравнить с файлом…»
    QAction *actionExit = nullptr;
    QAction *actionShowToolTips = nullptr;
    QAction *actionLineView = nullptr; // «Вид» → «Обмен по линии» (MyForm_Tools.cpp)
    QAction *actionFindDevice = nullptr; // «Сервис» → «Найти аппарат…»
    QAction *actionUserManual = nullptr;
    QAction *actionAbout = nullptr;
    QAction *actionOpenRecording = nullptr; // «Файл»: the recorder's items (MyForm_Recorder.cpp)
    QAction *actionSaveRecording = nullptr;
    QAction *actionAutosave = nullptr;
    QAction *actionTrends = nullptr; // «Вид»
    QPointer<QWidget> aboutBox;
    QPointer<QWidget> manualWindow;

    // --- MyForm_Tools.cpp -----------------------------------------------------------------------
    // Closes the link for the finder, which then has the port to itself; false: no port chosen.
    bool releaseLineForFinder();
    // Fills the connection panel with what the finder found and connects.
    void connectWithFoundSettings(const LineSettings &line, int address);
    void closeTools();
    QPointer<FinderWindow> finderWindow;
    QPointer<LineViewWindow> lineViewWindow;
    // --- MyForm_SettingsFile.cpp ---------------------------------------------------------------
    Endpoint connectionForFile() const;
    bool linkGoodForFile();
    void saveAfterRestore(bool lineSettingsChanged);
    QPointer<SettingsCompareWindow> compareWindow;

    // --- monitoring display state (MyForm_Monitoring.cpp, MyForm_Registers.cpp) ----------------
    // Found once by name, not on every refresh.
    std::array<QLineEdit *, 8> measuredBoxes{};         // order of DisplayFormat::measuredValues()
    std::array<DisplayCheckBox *, 16> errorFlagBoxes{}; // box i shows flag bit i
    // What the two register lists show now, so that a pass that changes nothing redraws nothing.
    RegisterDump::Listing shownInputRegisters;
    RegisterDump::Listing shownHoldingRegisters;

    // --- lamp setup editor state (MyForm_Setup.cpp) ---------------------------------------------
    // Found once by name: box i of SetupRules::setupSpinBoxes().
    std::array<UserSpinBox *, 7> setupSpinBoxControls{};

    // --- state ----------------------------------------------------------------------------------
    // Declared after VexoModbus, so it is destroyed (and stopped) before the link.
    std::unique_ptr<ExchangeLoop> ModbusDataExchange;
    std::unique_ptr<Ui::MyForm> ui;
    QTimer timerForDisplay;
    ToolTipSwitch toolTip1{this};
    HoverTracker hoverTracker;
    bool shutDown = false;

    SerialPortSettings serialPort1;
    QStringList AvailableSerialPorts; // names from the last scan; item i of cmbCommPort is entry i
    const QStringList ExtraSerialPorts;

    // Picture sets; the index of each picture is what the handlers select.
    const ImageList imgLConDisc = ImageList::load(
        "imgLConDisc", {30, 30}, {"con30x30.png", "discon30x30.png", "Документ11.png"});
    const ImageList imgLServBut = ImageList::load(
        "imgLServBut", {36, 36}, {"inputsetting_36x36.png", "outsetting2_36x36.png"});
    const ImageList imgLSaveBut =
        ImageList::load("imgLSaveBut", {36, 36},
                        {"SAVE_OK_40x40.png", "DO_SAVE2_40x40.png", "SAVE_IN_PROCESS_40x40.png",
                         "DO_SAVE_ERR_40x40.png"});
    const ImageList imgLOkClose = ImageList::load(
        "imgLOkClose", {20, 20}, {"ok_20x20.png", "add_20x20.png", "delete_20x20.png"});
    const ImageList imgLSlideSwitch = ImageList::load(
        "imgLSlideSwitch", {42, 20}, {"slide_switch_3_42x20.png", "slide_switch_1_42x20.png"});
    const ImageList imgLOnOff2 = ImageList::load("imgLOnOff2", {36, 45}, {"off_7.png", "on_7.png"});
    const ImageList imgLLampStartMode = ImageList::load(
        "imgLLampStartMode", {233, 45}, {"100.png", "101.png", "104.png", "107.png", "108.png"});
    const ImageList imgLSysState =
        ImageList::load("imgLSysState", {131, 45},
                        {"000.png", "001.png", "002.png", "003.png", "004.png", "005.png",
                         "006.png", "007.png", "008.png", "009.png", "010.png", "011.png",
                         "012.png", "013.png", "014.png", "015.png", "016.png", "017.png"});
};

} // namespace Project2
