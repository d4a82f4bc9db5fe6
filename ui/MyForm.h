// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BuildConfig.h"
#include "backup/SettingsFile.h"
#include "link/ModbusClient.h"
#include "link/SerialLine.h"
#include "record/AutosaveWriter.h"
#include "session/DeviceSession.h"
#include "session/SessionObserver.h"
#include "ui/ImageList.h"
#include "ui/Language.h"
#include "ui/RefreshPass.h"
#include "ui/RegisterDump.h"
#include "ui/RegisterHighlight.h"
#include "ui/SaveBusy.h"
#include "ui/ServiceMode.h"
#include "ui/StatusText.h"
#include "ui/SystemPortWatcher.h"
#include "ui/WaitingResets.h"
#include "ui/widgets/HoverTracker.h"
#include "ui/widgets/ToolTipSwitch.h"

#include <QDateTime>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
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
class OverviewWindow;
class SettingsCompareWindow;

// The form's own pace. Every user sees the defaults; a test passes shorter ones so that what it
// checks (the order of things, never their duration) does not wait for seconds of real time.
struct FormTiming
{
    std::chrono::milliseconds display{500}; // the refresh of every area
    // The ballast finishes saving and starts using its new line settings within this time; the
    // save's reconnection waits it out with the link closed.
    std::chrono::milliseconds switchOver{2000};
    // Lets a USB adapter's driver settle between closing the port and opening it again.
    std::chrono::milliseconds reopenPause{1000};
    // The exchange thread's pause between two passes.
    std::chrono::milliseconds passPause{100};
};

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

// The one window of the tool: it shows a device session (session/DeviceSession, which owns the
// link, the exchange thread, the recorder, the autosave, the frame log and the reconnection) and
// owns the display timer and every control for its whole life.
//
// The class is split by area; each file connects its own controls in its connect...() function
// and holds the refresh steps and handlers of its area:
//   MyForm.cpp              construction, start-up, shut-down, refresh order, tooltip switch
//   MyForm_Connection.cpp   connection panel, port scan, status line
//   MyForm_Reconnect.cpp    what the window shows of the session's connects, losses and returns
//   MyForm_Monitoring.cpp   state, measured values, identity, error flags, operating time
//   MyForm_Registers.cpp    register dump and the hover table that highlights registers
//   MyForm_Online.cpp       online on/off and level
//   MyForm_Setup.cpp        lamp setup editor
//   MyForm_DeviceModbus.cpp the ballast's own Modbus settings
//   MyForm_Service.cpp      service mode
//   MyForm_Save.cpp         saving with reconnection, resets, calibration
//   MyForm_Menu.cpp         the menu bar above the form, the About box, the manual, the language
//   MyForm_Tools.cpp        opens the finder, the line view and the overview on the session
//   MyForm_Recorder.cpp     opens the trends window on the session; recordings saved and opened
//
// Threads: everything here runs on the UI thread; the session's exchange thread shares only the
// register cells and the link's published state with it.
class MyForm : public QWidget, private SessionObserver
{
    Q_OBJECT

public:
    // `extraPorts`: device paths that every port scan offers besides the ports the system lists
    // (pseudo-terminals, /dev/serial/by-id links).
    explicit MyForm(QStringList extraPorts = {}, FormTiming timing = {}, QWidget *parent = nullptr);
    ~MyForm() override;
    MyForm(const MyForm &) = delete;
    MyForm &operator=(const MyForm &) = delete;

    // The ballast the form shows, and everything that talks to it.
    DeviceSession &session() { return *deviceSession; }
    const DeviceSession &session() const { return *deviceSession; }

private:
    // The session's port watcher and the session itself come before the names below refer to them.
    SystemPortWatcher portWatcher;
    std::unique_ptr<DeviceSession> deviceSession;

public:
    // The session's link, frame log and recorder under the names the handlers and the tests use;
    // the session owns them.
    VexoModbusClass &VexoModbus;
    FrameLog &lineLog;
    Record::Recorder &recorder;
    // The registers of the control under the pointer, for the register dump.
    RegisterHighlight dumpHighlight;

    // --- MyForm_Tools.cpp: the windows around the form ----------------------------------------
    // «Сервис» → «Найти аппарат…»
    FinderWindow *openFinder();
    // «Вид» → «Обмен по линии»
    LineViewWindow *openLineView();
    // «Вид» → «Все аппараты на линии»
    OverviewWindow *openOverview();
    // The form follows another ballast of the same line (the overview's double-click).
    void showBallastInForm(int address);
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
    const Record::AutosaveWorker *autosaveWorker() const { return deviceSession->autosave(); }

    bool exchangeRunning() const { return deviceSession->exchangeRunning(); }

    // Links brought back by themselves after their port went away and came back.
    std::uint64_t automaticReconnects() const { return deviceSession->automaticReconnects(); }
    bool waitingForPort() const { return deviceSession->waitingForPort(); }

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
    void showConnectFailure(const QString &port, LineOpenFailure failure, const QString &technical);
    // The port box takes a typed port: a device path, or a gateway's network address.
    void cmbCommPort_TextEntered();
    bool portIsNetwork() const;
    void enableLineBoxes(bool enabled);
    void showWholePort();
    // The panel's choices as the session connects with them.
    LineEndpoint panelEndpoint() const;
    int responseTimeoutFor(const QString &port, int baudrate) const;
    void startConnect();
    // A connect from the panel on this thread shows its failure itself, once the busy cursor
    // is gone.
    bool deferConnectFailure = false;
    QTimer connectPoll;
    QStringList typedPorts; // typed into the port box (and the remembered address), newest first
    int networkResponseTimeoutMs = 1000;

    // --- MyForm_Reconnect.cpp: the session's news on the panel and the status line ------------
    void connectReconnect();
    void pollSession();
    void sessionStateChanged(SessionState from, SessionState to) override;
    void connectFinished(const ConnectOutcome &outcome, bool byUser) override;
    void linkLost(const LostPort &lost, std::size_t droppedWrites) override;
    void portMoved(const std::string &port) override;
    void pendingWritesDropped(std::size_t count, DropReason reason) override;
    void autosaveFailed() override;
    QTimer linkWatch;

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
    ServiceMode::PasswordBoxCheck superServicePassword;

    // --- MyForm_Recorder.cpp -------------------------------------------------------------------
    void connectRecorder();
    void disconnectRecorder();
    // A write error of the autosave, on the UI thread: the session has stopped it; the user is
    // told.
    void showAutosaveFailure(const Record::AutosaveWriter::Failure &failure);
    void recordingRead(Trends::RecordingLoader &loader);
    void recordSaveOutcome();
    std::unique_ptr<Trends::TrendsWindow> trends;
    std::vector<std::unique_ptr<Trends::TrendsWindow>> replays;

    // --- MyForm_Save.cpp -----------------------------------------------------------------------
    void connectSave();
    void DisplayResetsAndCalibration(const RefreshPass &pass); // part of refresh step 9
    void buttonSaveSetting_Click();
    void button_ResetLampResource();
    void buttonResetMaxPoints_Click();
    bool confirmReset(const QString &title, const QString &text);
    // Asked while the ballast does not answer: why, and when the figures shown were read.
    QString notAnsweringText() const;
    QString lastReadText() const;
    // Refresh step 10, before the status line: what the resets that wait have come to.
    void FollowWaitingResets(const RefreshPass &pass);
    WaitingResets waitingResets;
    QDateTime lastAnswerSeen; // the last refresh that found the link good
    static QString cellText(const VexoDataClass &cell);
    static QString hoursAndMinutes(const VexoDataClass &hours, const VexoDataClass &minutes);
    void numericUpDownVoltageCalibr_ValueChanged();
    void numericUpDownPowerCalibr_ValueChanged();
    void numericUpDownLampCurrentCalibr_ValueChanged();
    void buttonResetCalibrateVoltage_Click();
    void buttonResetCalibratePower_Click();
    void buttonResetCalibrateLampCurrent_Click();
    // The save after its click, on the exchange thread (link/SaveSequence): send, follow the
    // ballast's new line settings when allowed, check. Its end comes as saveFinished().
    void sendSaveCommand();
    void saveStageChanged(SaveStage stage) override;
    void saveFinished(const SaveOutcome &outcome) override;
    static std::optional<LinkStatus> saveVerdict(const SaveOutcome &outcome);
    // A save asked for during a line error goes out from the refresh once the line is good.
    void SendDeferredSave(); // refresh step 11
    void takeOverDeviceLineSettings(const Endpoint &line);
    void putCoefficient(VexoDataClass &cell, int value);
    std::unique_ptr<SaveBusy> saveBusy; // while a save runs
    // The save a restore asked for follows the line settings it wrote, whatever the box says.
    bool saveFollowsRestoredLine = false;
    // A save is on the line: no second save, no connect and no refresh may start meanwhile. The
    // session knows it as its Saving state.
    bool saveRunning() const { return deviceSession->saving(); }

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
    QAction *actionOverview = nullptr; // «Вид» → «Все аппараты на линии» (MyForm_Tools.cpp)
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
    // Right after a connect on which nothing answers for a few passes (the ballasts are at
    // other addresses or line settings), the menu bar offers the finder and the overview, once
    // per connection; it goes once anything answers or the line is closed.
    void offerToolsWhenSilent();
    void silentHintClicked(const QString &link);
    void showSilentHint(const QString &text);
    struct SilentStart
    {
        std::uint64_t generation = 0;
        std::uint64_t passesAtConnect = 0;
        std::uint32_t answersAtConnect = 0;
        bool settled = false; // offered, or something answered
    };
    std::optional<SilentStart> silentStart;
    QLabel *silentHint = nullptr; // in the menu bar's corner
    QPointer<FinderWindow> finderWindow;
    QPointer<LineViewWindow> lineViewWindow;
    QPointer<OverviewWindow> overviewWindow;
    // The name the engineer gave the form's ballast, in the title (MyForm_BallastName.cpp): the
    // line and address it was looked up for, so the settings are read only when they change.
    void ShowBallastName();
    std::string shownNameFor;
    void tellSessionTheNames(const std::string &port);
    // The panel's endpoint, with the session told the names of that line first.
    LineEndpoint endpointToConnect();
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
    const FormTiming timing;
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
