// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar above the form, and what hangs in it: the About box (also behind the form's
// top-right link) and the user manual.
#include "ui/MyForm.h"

#include "texts/LineWords.h"
#include "ui/help/AboutBox.h"
#include "ui/help/ManualWindow.h"
#include "ui/tools/ReportWindow.h"
#include "ui_MyForm.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QVBoxLayout>

namespace Project2 {

namespace {

// An empty menu stays in the bar, disabled, so the bar looks the same while the tools come in.
void enableWhenFilled(QMenu *menu)
{
    menu->menuAction()->setEnabled(!menu->isEmpty());
}

} // namespace

// The one place where the menus and their items are made. The form below keeps its 1144 x 821
// area; the window grows by the menu bar's height and stays fixed.
void MyForm::buildMenuBar()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));

    menuFile = menuBar->addMenu(tr("&Файл"));
    menuFile->setObjectName(QStringLiteral("menuFile"));
    actionOpenRecording =
        menuFile->addAction(tr("&Открыть запись…"), this, &MyForm::openRecordingDialog);
    actionOpenRecording->setShortcut(QKeySequence::Open);
    actionSaveRecording =
        menuFile->addAction(tr("&Сохранить запись…"), this, &MyForm::saveRecordingAs);
    actionAutosave = menuFile->addAction(tr("&Автозапись"));
    actionAutosave->setCheckable(true);
    actionAutosave->setChecked(autosaveOn());
    connect(actionAutosave, &QAction::toggled, this, &MyForm::setAutosave);
    menuFile->addSeparator();
    actionSaveDeviceSettings = menuFile->addAction(tr("Сохранить &настройки аппарата…"), this,
                                                   &MyForm::saveDeviceSettingsToFile);
    actionSaveDeviceSettings->setObjectName(QStringLiteral("actionSaveDeviceSettings"));
    actionCompareWithFile =
        menuFile->addAction(tr("С&равнить с файлом…"), this, &MyForm::compareWithFile);
    actionCompareWithFile->setObjectName(QStringLiteral("actionCompareWithFile"));
    menuFile->addSeparator();
    menuFile
        ->addAction(tr("Отчёт о &посещении…"), this,
                    [this] { ReportWindow::showFor(session(), this); })
        ->setObjectName(QStringLiteral("actionVisitReport"));
    menuFile->addSeparator();
    actionExit = menuFile->addAction(tr("В&ыход"), this, &QWidget::close);
    actionExit->setShortcut(QKeySequence::Quit);
    actionExit->setMenuRole(QAction::QuitRole);

    menuView = menuBar->addMenu(tr("&Вид"));
    menuView->setObjectName(QStringLiteral("menuView"));
    actionShowToolTips = menuView->addAction(tr("&Показывать подсказки"));
    actionShowToolTips->setCheckable(true);
    // The form's check box stays the switch; the item only mirrors and works it.
    connect(actionShowToolTips, &QAction::triggered, ui->checkBox1, &QCheckBox::setChecked);
    connect(ui->checkBox1, &QCheckBox::toggled, this, &MyForm::syncToolTipAction);
    syncToolTipAction();
    actionTrends = menuView->addAction(tr("&Тренды"), this, &MyForm::showTrends);
    actionTrends->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    actionLineView = menuView->addAction(tr("&Обмен по линии"), this, &MyForm::openLineView);
    actionLineView->setObjectName(QStringLiteral("actionLineView"));
    actionOverview = menuView->addAction(tr("&Все аппараты на линии"), this, &MyForm::openOverview);
    actionOverview->setObjectName(QStringLiteral("actionOverview"));

    menuService = menuBar->addMenu(tr("С&ервис"));
    menuService->setObjectName(QStringLiteral("menuService"));
    actionFindDevice = menuService->addAction(tr("&Найти аппарат…"), this, &MyForm::openFinder);
    actionFindDevice->setObjectName(QStringLiteral("actionFindDevice"));

    menuHelp = menuBar->addMenu(tr("&Справка"));
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    actionUserManual =
        menuHelp->addAction(tr("&Руководство пользователя"), this, &MyForm::showUserManual);
    actionUserManual->setShortcut(QKeySequence::HelpContents);
    buildLanguageMenu();
    menuHelp->addSeparator();
    actionAbout = menuHelp->addAction(tr("&О программе"), this, &MyForm::showAboutBox);
    actionAbout->setMenuRole(QAction::AboutRole);

    // Empty but in place while there is nothing to offer, so the bar lays it out within itself.
    silentHint = new QLabel(menuBar);
    silentHint->setObjectName(QStringLiteral("silentHint"));
    silentHint->setTextFormat(Qt::RichText);
    silentHint->setContentsMargins(0, 0, 8, 0);
    connect(silentHint, &QLabel::linkActivated, this, &MyForm::silentHintClicked);
    menuBar->setCornerWidget(silentHint, Qt::TopRightCorner);

    // New items go above this line, each in its menu's block.
    for (QMenu *menu : {menuFile, menuView, menuService, menuHelp})
        enableWhenFilled(menu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(formArea);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();

    connectAboutLink();
}

// «Справка» → «Язык»: each language named in itself, so whoever cannot read the window's
// present language still finds their own. The window takes its language at its start: the
// choice is remembered for the next one, and a note in the chosen language says so.
void MyForm::buildLanguageMenu()
{
    menuLanguage = menuHelp->addMenu(tr("&Язык"));
    menuLanguage->setObjectName(QStringLiteral("menuLanguage"));
    auto *choices = new QActionGroup(menuLanguage);
    const std::pair<Language, QString> languages[] = {
        {Language::Russian, QStringLiteral("Русский")},
        {Language::English, QStringLiteral("English")},
    };
    for (const auto &[language, name] : languages) {
        QAction *action = menuLanguage->addAction(name);
        action->setObjectName(QStringLiteral("actionLanguage_") + languageCode(language));
        action->setCheckable(true);
        action->setChecked(language == languageInUse());
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
    }
}

void MyForm::chooseLanguage(Language language)
{
    rememberLanguage(language);
    if (language == languageInUse())
        return;
    QMessageBox::information(
        this, QStringLiteral("UV VEXO Control"),
        textIn(language, "Project2::MyForm",
               QT_TRANSLATE_NOOP("Project2::MyForm",
                                 "Язык окна сменится при следующем запуске программы.")));
}

void MyForm::syncToolTipAction()
{
    actionShowToolTips->setChecked(ui->checkBox1->isChecked());
}

void MyForm::connectAboutLink()
{
    ui->linkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(ui->linkLabel1, &QLabel::linkActivated, this, &MyForm::showAboutBox);
}

// One box, brought to the front when it is open already; what it says is read when it is shown.
void MyForm::showAboutBox()
{
    if (!aboutBox)
        aboutBox = new AboutBox(this);
    auto *box = static_cast<AboutBox *>(aboutBox.data());

    AboutFacts facts;
    facts.ports = AvailableSerialPorts;
    if (VexoModbus.Connected()) {
        facts.connection = tr("%1, %2 бит/с, четность %3, стоп-бит %4, адрес %5")
                               .arg(QString::fromStdString(VexoModbus.SerialPort))
                               .arg(VexoModbus.Baudrate)
                               .arg(LineWords::parity(VexoModbus.Parity))
                               .arg(stopBitsCount(VexoModbus.StopBits))
                               .arg(VexoModbus.UnitIdentifier.load());
        facts.deviceName = QString::fromStdString(VexoModbus.sDeviceName()).trimmed();
        facts.firmware = QString::fromStdString(VexoModbus.sDeviceSoftVersion()).trimmed();
    }
    box->setFacts(facts);
    box->show();
    box->raise();
    box->activateWindow();
}

void MyForm::showUserManual()
{
    if (!manualWindow)
        manualWindow = new ManualWindow(this);
    manualWindow->show();
    manualWindow->raise();
    manualWindow->activateWindow();
}

} // namespace Project2
