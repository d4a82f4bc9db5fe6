// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The monitoring areas of the real window, offscreen, against the simulator on a pty: what the
// ballast reports reaches every area, and each area takes its look for a lost link and for a
// closed port.
#include "tests/ui/support/WindowWithSim.h"

#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"
#include "ui/RegisterDump.h"
#include "ui/widgets/DisplayCheckBox.h"
#include "ui/widgets/PictureLabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <map>
#include <set>

using namespace Project2;
using namespace Project2::Test;

namespace {

const QColor Red(255, 0, 0);
const QColor DarkRed(139, 0, 0);
const QColor Green(0, 128, 0);
const QColor DarkGray(169, 169, 169);
const QColor Navy(0, 0, 128);

QColor desktopText()
{
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

const char *const MeasuredBoxes[] = {
    "textBoxVoltage",        "textBoxPower",        "textBoxLampCurrent", "textBoxTemperature",
    "textBoxTimeBeforStart", "textBoxFreqCathodes", "textBoxFreqLamp",    "textBoxUARTErrors",
};

const char *const MarkLabels[] = {
    "labelLampResource",    "labelVEXOResource",          "labelMaxTemperaturePoint",
    "labelMaxVoltagePoint", "labelLeakageFromCablePoint", "labelLeakageInCablePoint",
};

// One line of a register list as drawn.
struct DumpLine
{
    QString text;
    bool bold = false;
    QColor colour;
};

std::vector<DumpLine> dumpLines(const QTextEdit *list)
{
    std::vector<DumpLine> lines;
    for (QTextBlock block = list->document()->begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat format =
            block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        lines.push_back(
            {block.text(), format.fontWeight() >= QFont::Bold, format.foreground().color()});
    }
    return lines;
}

// The register numbers of the lines drawn highlighted; every such line must be bold navy and
// without the indent, every other line plain.
std::set<int> highlighted(const QTextEdit *list)
{
    std::set<int> addresses;
    static const QRegularExpression plainLine(QStringLiteral("^\\d+:    \\S"));
    static const QRegularExpression markedLine(QStringLiteral("^(\\d+): \\S"));
    for (const DumpLine &line : dumpLines(list)) {
        const auto marked = markedLine.match(line.text);
        if (line.bold) {
            EXPECT_TRUE(marked.hasMatch()) << line.text.toStdString();
            EXPECT_EQ(line.colour, Navy) << line.text.toStdString();
            addresses.insert(marked.captured(1).toInt());
        } else if (marked.hasMatch()) {
            ADD_FAILURE() << "plain line without its indent: " << line.text.toStdString();
        }
    }
    return addresses;
}

class Monitoring : public WindowWithSim
{
protected:
    explicit Monitoring(std::vector<std::string> simArgs = {},
                        FormTiming timing = shortFormTiming())
        : WindowWithSim(std::move(simArgs), {}, SimLine::Pty, timing)
    {}

    VexoModbusClass &VexoModbus() { return window->VexoModbus; }
    QString box(const char *name) const { return control<QLineEdit>(name)->text(); }
    DisplayCheckBox *flag(int bit) const
    {
        return window->findChild<DisplayCheckBox *>(QStringLiteral("checkBoxErrorF%1").arg(bit));
    }
    QTextEdit *inputList() const { return control<QTextEdit>("richTextBoxMBAnRegData"); }
    QTextEdit *holdingList() const { return control<QTextEdit>("richTextBoxMBHoldRegData"); }
    int statePicture() const { return control<PictureLabel>("labelSystemState")->imageIndex(); }
    QString stateText() const { return text("labelVEXOStatus"); }

    void simSays(const std::string &command) { ASSERT_EQ(sim.command(command), "ok") << command; }

    // Waits until the window has run `count` more refresh passes with the link as it is: the
    // packet counter of the status line is redrawn by each pass and moves with every request.
    bool refreshes(int count)
    {
        QString last = text("labelRXTXPackets");
        int seen = 0;
        return pumpUntil(
            [&] {
                const QString now = text("labelRXTXPackets");
                if (now != last) {
                    last = now;
                    ++seen;
                }
                return seen >= count;
            },
            std::chrono::seconds(10));
    }

    // The simulator's values, pinned so that the ballast's own logic leaves them alone.
    void pinKnownValues()
    {
        for (const char *command : {
                 "set 30001 231", "set 30002 85", "set 30004 -5", "set 30014 995", "set 30013 12",
                 "set 30027 62",  "set 30026 45", "set 30031 3",  "state 7",       "flag 0 on",
                 "capture 10 on", "set 30020 85", "set 30021 12", "set 30022 5",   "set 30023 284",
                 "set 30024 1",   "set 30025 2",  "set 30033 0",  "set 30034 1",   "set 30035 0",
                 "set 30036 0",   "set 30010 3",  "set 30011 10",
             })
            simSays(command);
    }

    // Both lists drawn with every register read.
    bool listsFullyRead() const
    {
        for (const QTextEdit *list : {inputList(), holdingList()}) {
            const QString shown = list->toPlainText();
            if (shown.isEmpty() || shown.contains(QStringLiteral(": ---")) ||
                shown.contains(QStringLiteral(":    ---")))
                return false;
        }
        return true;
    }

    bool showsPinnedValues() const { return box("textBoxVoltage") == QStringLiteral("231 В"); }
};

class MonitoringLamp : public Monitoring
{
protected:
    // The ballast's clock runs fast, so the lamp is lit within a second. The window keeps the
    // user's own pace (500 ms refresh, 100 ms between passes): the lit lamp as the engineer sees
    // it, in real time.
    MonitoringLamp()
        : Monitoring({"--speed", "40"}, FormTiming{})
    {}
};

// Restores the default locale, which the window reads for the current's decimal separator.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(mSaved); }

private:
    QLocale mSaved;
};

} // namespace

TEST_F(Monitoring, WhatTheBallastReportsReachesEveryArea)
{
    const LocaleScope russian(QLocale(QLocale::Russian, QLocale::Russia));
    simSays("name VEXO-TEST 80");
    simSays("version 1.23 (sim)");
    pinKnownValues();
    connectToSim();

    const std::map<std::string, QString> expected{
        {"textBoxVoltage", QStringLiteral("231 В")},
        {"textBoxPower", QStringLiteral("85 Вт")},
        {"textBoxLampCurrent", QStringLiteral("1,00 А")},
        {"textBoxTemperature", QStringLiteral("-5 'C")},
        {"textBoxTimeBeforStart", QStringLiteral("12 c")},
        {"textBoxFreqCathodes", QStringLiteral("62 кГц")},
        {"textBoxFreqLamp", QStringLiteral("45 кГц")},
        {"textBoxUARTErrors", QStringLiteral("3")},
    };
    const auto allShown = [&] {
        for (const auto &[name, text] : expected)
            if (box(name.c_str()) != text)
                return false;
        return text("labelMaxTemperaturePoint") == QStringLiteral("85`C (12ч : 05м)") &&
               text("labelDeviceName") == QStringLiteral("VEXO-TEST 80") &&
               flag(0)->checkState() == Qt::PartiallyChecked;
    };
    ASSERT_TRUE(pumpUntil(allShown, std::chrono::seconds(10)));
    for (const auto &[name, text] : expected)
        EXPECT_EQ(box(name.c_str()), text) << name;

    EXPECT_EQ(stateText(), QStringLiteral("Работа лампы"));
    EXPECT_EQ(textColour(control("labelVEXOStatus")), Green);
    EXPECT_EQ(statePicture(), 7);

    EXPECT_EQ(text("labelSoftVer"), QStringLiteral("1.23 (sim)"));
    EXPECT_TRUE(control("groupBoxTypeAndSoftVer")->isEnabled());

    // Bit 0 is set now (and captured), bit 10 only captured; the rest are clear.
    for (int bit = 0; bit < 16; ++bit) {
        SCOPED_TRACE(bit);
        EXPECT_TRUE(flag(bit)->isEnabled());
        const Qt::CheckState state = bit == 0 || bit == 10 ? Qt::PartiallyChecked : Qt::Unchecked;
        EXPECT_EQ(flag(bit)->checkState(), state);
        const QColor colour = bit == 0 ? DarkRed : bit == 10 ? desktopText() : DarkGray;
        EXPECT_EQ(flag(bit)->textColor(), colour);
    }

    EXPECT_EQ(textColour(control("labelMaxTemperaturePoint")), DarkRed);
    EXPECT_EQ(text("labelMaxVoltagePoint"), QStringLiteral("284В (1ч : 02м)"));
    EXPECT_EQ(textColour(control("labelMaxVoltagePoint")), desktopText());
    EXPECT_EQ(text("labelLeakageFromCablePoint"), QStringLiteral("0ч : 01м"));
    EXPECT_EQ(textColour(control("labelLeakageFromCablePoint")), DarkRed);
    EXPECT_EQ(text("labelLeakageInCablePoint"), QStringLiteral("0ч : 00м"));
    EXPECT_EQ(textColour(control("labelLeakageInCablePoint")), desktopText());
    // The ballast counts on from the pinned lamp time; the minute may have turned meanwhile.
    EXPECT_THAT(text("labelLampResource").toStdString(), testing::MatchesRegex("3ч : 1[0-9]м"));
    EXPECT_THAT(text("labelVEXOResource").toStdString(),
                testing::MatchesRegex("[0-9]+ч : [0-9][0-9]м"));

    // Both lists, every listed register read.
    const auto input = dumpLines(inputList());
    const auto holding = dumpLines(holdingList());
    ASSERT_EQ(input.size(), 2u + 34u);
    ASSERT_EQ(holding.size(), 2u + 30u);
    EXPECT_EQ(input[2].text, QStringLiteral("30001:    231"));
    EXPECT_EQ(input[5].text, QStringLiteral("30004:    65531")); // the raw register, unsigned
    EXPECT_FALSE(inputList()->toPlainText().contains(QStringLiteral(":    ---")))
        << inputList()->toPlainText().toStdString();
    EXPECT_FALSE(holdingList()->toPlainText().contains(QStringLiteral(":    ---")))
        << holdingList()->toPlainText().toStdString();
}

TEST_F(Monitoring, SilenceGivesTheLinkLostLookAndTheValuesComeBack)
{
    pinKnownValues();
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] {
        return showsPinnedValues() && text("labelMaxTemperaturePoint").startsWith(u"85") &&
               inputList()->toPlainText().contains(QStringLiteral("30001:    231"));
    }));

    simSays("silent on");
    ASSERT_TRUE(pumpUntil([&] { return stateText() == QStringLiteral("Нет связи с VEXO"); },
                          std::chrono::seconds(10)));
    const QString inputShown = inputList()->toPlainText();
    const QString holdingShown = holdingList()->toPlainText();
    ASSERT_TRUE(refreshes(2)); // the look holds, it is not a passing moment

    EXPECT_EQ(stateText(), QStringLiteral("Нет связи с VEXO"));
    EXPECT_EQ(textColour(control("labelVEXOStatus")), Red);
    EXPECT_EQ(statePicture(), 16);

    EXPECT_TRUE(control("tableLayoutPanelMonitoring")->isEnabled());
    for (const char *name : MeasuredBoxes)
        EXPECT_EQ(box(name), QString()) << name;

    EXPECT_TRUE(control("groupBoxTypeAndSoftVer")->isEnabled());
    EXPECT_EQ(text("labelDeviceName"), QStringLiteral("---"));
    EXPECT_EQ(text("labelSoftVer"), QStringLiteral("---"));

    EXPECT_TRUE(control("groupBoxErrorFlags")->isEnabled());
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_FALSE(flag(bit)->isEnabled()) << bit;
        EXPECT_EQ(flag(bit)->checkState(), Qt::Unchecked) << bit;
        EXPECT_EQ(flag(bit)->textColor(), DarkGray) << bit;
    }

    for (const char *name : MarkLabels)
        EXPECT_EQ(text(name), QString()) << name;
    // The colour stays for when the text returns.
    EXPECT_EQ(textColour(control("labelMaxTemperaturePoint")), DarkRed);

    // The lists keep what the ballast said last.
    EXPECT_TRUE(control("groupBoxModbusRegisters")->isEnabled());
    EXPECT_TRUE(inputShown.contains(QStringLiteral("30001:    231")));
    EXPECT_EQ(inputList()->toPlainText(), inputShown);
    EXPECT_EQ(holdingList()->toPlainText(), holdingShown);

    // Pointing at a control while the link is lost marks nothing yet...
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(control("textBoxVoltage"), &enter);
    ASSERT_TRUE(pumpUntil([&] { return window->dumpHighlight.bHighlighting; }));
    ASSERT_TRUE(refreshes(1));
    EXPECT_TRUE(highlighted(inputList()).empty());
    EXPECT_EQ(inputList()->toPlainText(), inputShown);

    simSays("silent off");
    ASSERT_TRUE(pumpUntil(
        [&] {
            return showsPinnedValues() && stateText() == QStringLiteral("Работа лампы") &&
                   flag(0)->isEnabled() && flag(0)->checkState() == Qt::PartiallyChecked &&
                   text("labelMaxTemperaturePoint") == QStringLiteral("85`C (12ч : 05м)");
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(textColour(control("labelMaxTemperaturePoint")), DarkRed);
    // ...and the range shows as soon as the link is good again. (The pass that brings the
    // ballast's settings back may have moved it to a device-settings list in the meantime.)
    EXPECT_TRUE(pumpUntil([&] {
        const auto &range = window->dumpHighlight;
        std::set<int> expected;
        for (int a = range.iHighlighStartAdr; range.bHighlighting && a <= range.iHighlighEndAdr;
             ++a)
            if (RegisterDump::isListed(static_cast<std::uint16_t>(a)))
                expected.insert(a);
        std::set<int> shown = highlighted(inputList());
        shown.merge(highlighted(holdingList()));
        return !expected.empty() && shown == expected;
    }));
}

// The exchange thread may end a pass while the window is in the middle of its refresh. The
// refresh shows the link as it was at the start of its pass in every area, and the change in
// every area of the next one, never one look above and another below.
TEST_F(Monitoring, OneRefreshPassShowsOneLinkCondition)
{
    connectToSim();
    auto *voltage = control<QLineEdit>("textBoxVoltage");
    auto *onOff = control("butOnOffOnline");
    ASSERT_TRUE(pumpUntil([&] { return !voltage->text().isEmpty() && onOff->isEnabled(); }));

    // Holding the bus keeps the exchange thread from setting the flag back meanwhile.
    const BusLock holdTheLine(window->VexoModbus);
    // The first step (the register lists) redraws for a new highlight; just then the link is lost.
    auto *inputList = control<QTextEdit>("richTextBoxMBAnRegData");
    bool lostDuringThePass = false;
    const auto connection = QObject::connect(inputList, &QTextEdit::textChanged, [&] {
        if (!lostDuringThePass) {
            lostDuringThePass = true;
            window->VexoModbus.bConnectStatus = false;
        }
    });
    window->dumpHighlight.Highlight(ACVoltage_V);
    ASSERT_TRUE(pumpUntil([&] { return lostDuringThePass; }));
    QObject::disconnect(connection);
    // The rest of that pass still showed the good link...
    EXPECT_FALSE(voltage->text().isEmpty());
    EXPECT_TRUE(onOff->isEnabled());
    EXPECT_TRUE(control("buttonInputService")->isEnabled());
    // ...and the next pass shows the lost one everywhere.
    EXPECT_TRUE(pumpUntil([&] { return voltage->text().isEmpty(); }));
    EXPECT_FALSE(onOff->isEnabled());
    EXPECT_EQ(text("labelDeviceName"), "---");
}

TEST_F(Monitoring, ClosingTheConnectionGivesThePortClosedLook)
{
    pinKnownValues();
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] {
        return showsPinnedValues() && !inputList()->toPlainText().isEmpty() &&
               flag(0)->checkState() == Qt::PartiallyChecked;
    }));

    clickConnect();
    ASSERT_FALSE(window->VexoModbus.Connected());
    ASSERT_TRUE(pumpUntil([&] { return stateText() == QStringLiteral("Соединение не создано"); }));
    ASSERT_TRUE(pumpUntil([&] { return inputList()->toPlainText().isEmpty(); }));

    EXPECT_EQ(textColour(control("labelVEXOStatus")), desktopText());
    EXPECT_EQ(statePicture(), 17);

    EXPECT_FALSE(control("tableLayoutPanelMonitoring")->isEnabled());
    for (const char *name : MeasuredBoxes)
        EXPECT_EQ(box(name), QString()) << name;

    EXPECT_FALSE(control("groupBoxTypeAndSoftVer")->isEnabled());
    EXPECT_EQ(text("labelDeviceName"), QStringLiteral("---"));
    EXPECT_EQ(text("labelSoftVer"), QStringLiteral("---"));

    EXPECT_FALSE(control("groupBoxErrorFlags")->isEnabled());
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(flag(bit)->checkState(), Qt::Unchecked) << bit;
        EXPECT_EQ(flag(bit)->textColor(), DarkGray) << bit;
    }

    for (const char *group : {"groupBoxResource", "groupMaxPoint", "groupLeakagePoint"})
        EXPECT_FALSE(control(group)->isEnabled()) << group;
    for (const char *name : MarkLabels)
        EXPECT_EQ(text(name), QString()) << name;

    EXPECT_FALSE(control("groupBoxModbusRegisters")->isEnabled());
    EXPECT_EQ(holdingList()->toPlainText(), QString());
}

TEST_F(Monitoring, AMarkIsShownWholeOrNotChanged)
{
    pinKnownValues();
    connectToSim();
    ASSERT_TRUE(pumpUntil(
        [&] { return text("labelMaxTemperaturePoint") == QStringLiteral("85`C (12ч : 05м)"); }));

    // The minutes of the mark have no value (a value put into the cell is pending), while the
    // ballast lowers the mark below the alarm: neither the new number nor its colour may show
    // with the old minutes.
    MaxTemperaturePoint_Minutes.PutValue(0);
    simSays("set 30020 70");
    simSays("set 30023 250");
    ASSERT_TRUE(pumpUntil([&] { return text("labelMaxVoltagePoint").startsWith(u"250"); }));
    ASSERT_TRUE(refreshes(1));
    EXPECT_EQ(text("labelMaxTemperaturePoint"), QStringLiteral("85`C (12ч : 05м)"));
    EXPECT_EQ(textColour(control("labelMaxTemperaturePoint")), DarkRed);

    MaxTemperaturePoint_Minutes.DiscardPendingWrite();
    EXPECT_TRUE(pumpUntil(
        [&] { return text("labelMaxTemperaturePoint") == QStringLiteral("70`C (12ч : 05м)"); }));
    EXPECT_EQ(textColour(control("labelMaxTemperaturePoint")), desktopText());
}

TEST_F(Monitoring, PointingAtAControlHighlightsItsRegisters)
{
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return listsFullyRead(); }, std::chrono::seconds(10)));
    // The first pass with the ballast's settings may move a device-settings list, which marks its
    // register; after that only the pointer moves the highlight.
    ASSERT_TRUE(refreshes(2));
    window->dumpHighlight.UnHighlight();
    ASSERT_TRUE(refreshes(1));
    ASSERT_TRUE(highlighted(inputList()).empty());
    ASSERT_TRUE(highlighted(holdingList()).empty());

    struct Case
    {
        const char *control;
        bool inInput; // which list shows the registers
        std::set<int> onHover;
        std::set<int> afterLeave; // in the input list
    };
    const Case cases[] = {
        {"textBoxVoltage", true, {30001}, {}},
        {"checkBoxErrorF3", true, {30005, 30006}, {}},
        // Leaving the state picture leaves the flag words marked: they explain the state.
        {"labelSystemState", true, {30007}, {30005, 30006}},
        {"labelMaxTemperaturePoint", true, {30020, 30021, 30022}, {}},
        {"buttonDeviceMBSetDefaultAdr", false, {40020, 40021, 40022, 40023}, {}},
        {"numericUpDownDeviceMBAutoOffTimeIfDisconnected", false, {40035}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        QWidget *target = control(c.control);
        ASSERT_NE(target, nullptr);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(target, &enter);

        QTextEdit *shows = c.inInput ? inputList() : holdingList();
        QTextEdit *other = c.inInput ? holdingList() : inputList();
        EXPECT_TRUE(pumpUntil([&] { return highlighted(shows) == c.onHover; }))
            << "highlighted: " << testing::PrintToString(highlighted(shows));
        // A range outside a list leaves it plain, its caret at the start.
        EXPECT_TRUE(highlighted(other).empty());
        EXPECT_EQ(other->textCursor().position(), 0);
        EXPECT_FALSE(other->textCursor().hasSelection());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(target, &leave);
        EXPECT_TRUE(pumpUntil([&] {
            return highlighted(inputList()) == c.afterLeave && highlighted(holdingList()).empty();
        })) << "highlighted: "
            << testing::PrintToString(highlighted(inputList()));
    }
}

TEST_F(Monitoring, ListsChangeOnlyWhereTheBallastChanged)
{
    simSays("set 30001 229");
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return listsFullyRead(); }, std::chrono::seconds(10)));
    // The settings that arrived may move a device-settings list, and its highlight is drawn by
    // the pass after.
    ASSERT_TRUE(refreshes(2));
    window->dumpHighlight.Highlight(ACVoltage_V);
    ASSERT_TRUE(pumpUntil([&] {
        return highlighted(inputList()) == std::set<int>{30001} &&
               highlighted(holdingList()).empty();
    }));

    // Nothing writes a setting here, so the holding block stays as it is and its list is left
    // alone; the input list follows the ballast, its run included.
    const int revision = holdingList()->document()->revision();
    const QString shown = holdingList()->toPlainText();
    for (const char *volts : {"231", "1000", "7"}) {
        simSays(std::string("set 30001 ") + volts);
        simSays(std::string("set 30002 ") + volts);
        const QString voltage = QStringLiteral("30001: %1").arg(QLatin1String(volts));
        const QString power = QStringLiteral("30002:    %1").arg(QLatin1String(volts));
        ASSERT_TRUE(pumpUntil([&] {
            const auto lines = dumpLines(inputList());
            return lines.size() == 2 + 34 && lines[2].text == voltage && lines[3].text == power;
        })) << inputList()->toPlainText().toStdString();
        EXPECT_EQ(highlighted(inputList()), std::set<int>{30001});
        EXPECT_FALSE(dumpLines(inputList())[3].bold);
    }
    EXPECT_EQ(holdingList()->toPlainText().toStdString(), shown.toStdString());
    EXPECT_EQ(holdingList()->document()->revision(), revision);

    // A run that moves is drawn afresh: the old line loses its mark.
    window->dumpHighlight.Highlight(LoadACPower_Wt);
    EXPECT_TRUE(pumpUntil([&] { return highlighted(inputList()) == std::set<int>{30002}; }));
    EXPECT_EQ(dumpLines(inputList())[2].text, QStringLiteral("30001:    7"));
}

// A lamp started by the ballast itself, not pinned: its state, its values and a highlighted run
// as a service engineer sees them. VEXO_SCREENSHOT=<file.png> saves the window.
TEST_F(MonitoringLamp, ALitLampAsTheEngineerSeesIt)
{
    const LocaleScope russian(QLocale(QLocale::Russian, QLocale::Russia));
    simSays("name VEXO-E 80");
    simSays("version 2.4.1");
    simSays("capture 6 on");
    simSays("flag 14 on");
    simSays("set 30020 87");
    simSays("set 30021 41");
    simSays("set 30022 7");
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return stateText() == QStringLiteral("Работа лампы"); },
                          std::chrono::seconds(15)))
        << stateText().toStdString();
    EXPECT_EQ(statePicture(), 7);
    EXPECT_EQ(textColour(control("labelVEXOStatus")), Green);
    EXPECT_THAT(box("textBoxLampCurrent").toStdString(),
                testing::MatchesRegex("[0-9]+,[0-9][0-9] А"));
    EXPECT_EQ(flag(14)->textColor(), DarkRed);
    EXPECT_EQ(flag(6)->textColor(), desktopText());

    QWidget *voltage = control("textBoxVoltage");
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(voltage, &enter);
    ASSERT_TRUE(pumpUntil([&] { return highlighted(inputList()) == std::set<int>{30001}; }));
    ASSERT_TRUE(pumpUntil([&] { return !text("labelLampResource").isEmpty(); }));

    if (const QByteArray path = qgetenv("VEXO_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path))) << path.toStdString();
    }
}
