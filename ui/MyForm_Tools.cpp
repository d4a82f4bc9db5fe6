// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows around the form: the finder, the line view and the overview. Each takes the form's
// session; the form only opens them and hands what they choose back to the connection panel. The
// finder has the port to itself while it searches.
#include "ui/MyForm.h"
#include "ui/tools/FinderWindow.h"
#include "ui/tools/LineViewWindow.h"
#include "ui/tools/OverviewWindow.h"
#include "ui/tools/ReportWindow.h"
#include "ui_MyForm.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>

namespace Project2 {

FinderWindow *MyForm::openFinder()
{
    if (serialPort1.PortName == QStringLiteral("NULL")) {
        QMessageBox::warning(this, tr("Найти аппарат"), tr("Сначала выберите порт."));
        return nullptr;
    }
    const QString port = serialPort1.PortName;
    if (finderWindow && finderWindow->property("port").toString() != port &&
        !finderWindow->running()) {
        delete finderWindow;
    }
    if (!finderWindow) {
        finderWindow = new FinderWindow(
            *deviceSession, port, [this] { return releaseLineForFinder(); }, this);
        finderWindow->setProperty("port", port);
        connect(finderWindow, &FinderWindow::connectRequested, this,
                &MyForm::connectWithFoundSettings);
    }
    if (!finderWindow->running())
        finderWindow->setEntered({serialPort1.BaudRate, serialPort1.Parity, serialPort1.StopBits},
                                 qRound(ui->numericUpDownMbAdr->value()));
    finderWindow->show();
    finderWindow->raise();
    finderWindow->activateWindow();
    return finderWindow;
}

LineViewWindow *MyForm::openLineView()
{
    if (!lineViewWindow)
        lineViewWindow = new LineViewWindow(*deviceSession, this);
    lineViewWindow->show();
    lineViewWindow->raise();
    lineViewWindow->activateWindow();
    return lineViewWindow;
}

// The overview reads the other ballasts through the form's open line, between its requests.
OverviewWindow *MyForm::openOverview()
{
    if (!overviewWindow) {
        overviewWindow = new OverviewWindow(*deviceSession, this);
        connect(overviewWindow, &OverviewWindow::openBallast, this, &MyForm::showBallastInForm);
        connect(overviewWindow, &OverviewWindow::namesChanged, this, [this] {
            shownNameFor.clear();
            tellSessionTheNames(deviceSession->endpoint().port);
        });
    }
    overviewWindow->show();
    overviewWindow->raise();
    overviewWindow->activateWindow();
    if (!overviewWindow->busy())
        overviewWindow->sweep();
    return overviewWindow;
}

// As the address box does: writes pending for the old ballast are dropped, and the new one is
// identified before anything is written to it.
void MyForm::showBallastInForm(int address)
{
    ui->numericUpDownMbAdr->setValueSilently(address);
    deviceSession->setSlave(address);
    DisplayCOMPortSetting();
    raise();
    activateWindow();
}

// The exchange thread sends nothing while the link is closed, so closing it leaves the line to
// the finder alone; the port is opened exclusively, so nothing else can take it meanwhile.
bool MyForm::releaseLineForFinder()
{
    if (VexoModbus.Connected())
        closeLinkFromPanel();
    return !VexoModbus.Connected();
}

void MyForm::connectWithFoundSettings(const LineSettings &line, int address)
{
    if (VexoModbus.Connected())
        closeLinkFromPanel();
    serialPort1.BaudRate = line.baud;
    serialPort1.Parity = line.parity;
    serialPort1.StopBits = line.stopBits;
    ui->numericUpDownMbAdr->setValueSilently(address);
    deviceSession->setSlave(address);
    DisplayCOMPortSetting();
    openLinkFromPanel();
}

namespace {

// Passes without a single answer on the line after a connect before the tools are offered: the
// first one or two may fail on a ballast still starting up.
constexpr std::uint64_t SilentPasses = 3;

} // namespace

void MyForm::offerToolsWhenSilent()
{
    if (!silentHint)
        return;
    if (!VexoModbus.Connected()) {
        silentStart.reset();
        showSilentHint({});
        return;
    }
    const std::uint64_t generation = deviceSession->connectionGeneration();
    const std::uint32_t answers = VexoModbus.RXPackets.load();
    if (!silentStart || silentStart->generation != generation) {
        silentStart = SilentStart{generation, deviceSession->completedPasses(), answers, false};
        showSilentHint({});
    }
    if (answers != silentStart->answersAtConnect) {
        silentStart->settled = true;
        showSilentHint({});
        return;
    }
    if (silentStart->settled ||
        deviceSession->completedPasses() < silentStart->passesAtConnect + SilentPasses)
        return;
    silentStart->settled = true;
    showSilentHint(tr("По адресу %1 никто не отвечает. <a href=\"finder\">Найти аппарат…</a> "
                      "&nbsp; <a href=\"overview\">Все аппараты на линии</a>")
                       .arg(VexoModbus.UnitIdentifier.load()));
}

// The bar lays out its corner when it is set, not when the corner's text changes.
void MyForm::showSilentHint(const QString &text)
{
    if (silentHint->text() == text)
        return;
    silentHint->setText(text);
    menuBar->setCornerWidget(silentHint, Qt::TopRightCorner);
}

void MyForm::silentHintClicked(const QString &link)
{
    showSilentHint({});
    if (link == QStringLiteral("finder"))
        openFinder();
    else
        openOverview();
}

void MyForm::closeTools()
{
    delete finderWindow;
    delete lineViewWindow;
    delete overviewWindow;              // its reader ends before the link goes
    delete findChild<ReportWindow *>(); // … and so does a report reading the reactor
}

} // namespace Project2
