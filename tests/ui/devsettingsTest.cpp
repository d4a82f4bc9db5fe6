// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ballast's own Modbus settings through the window against the simulator: the lists with
// their hold while open, the address box, the defaults button, the auto-off switch and time box,
// and the group's looks by mode and link.
#include "tests/ui/devsettingsFixture.h"

#include "model/RegisterMap.h"

namespace Project2::Test {
namespace {

const int AddressRegister = DeviceModbusAddress.GetAddress();
const int RateRegister = DeviceModbusBaudRate.GetAddress();
const int ParityRegister = DeviceModbusParity.GetAddress();
const int StopBitsRegister = DeviceModbusStopBits.GetAddress();
const int AutoOffRegister = DeviceModbusAutoOffTimeIfDisconnected_Sec.GetAddress();

class DeviceModbusWindowTest : public DeviceSettingsWindowTest
{
protected:
    UserSpinBox *addressBox() { return spinBox("numericUpDownDeviceMBAdr"); }
    ListComboBox *rateList() { return list("comboBoxDeviceMBBaudRate"); }
    ListComboBox *stopBitsList() { return list("comboBoxDeviceMBStopBits"); }
    ListComboBox *parityList() { return list("comboBoxDeviceMBParity"); }
    UserSpinBox *autoOffBox() { return spinBox("numericUpDownDeviceMBAutoOffTimeIfDisconnected"); }
    PictureLabel *autoOffSwitch()
    {
        return control<PictureLabel>("labelSwitchDeviceMBAutoOffEnableIfDisconnected");
    }

    bool showsLine(int address, int rate, int stopBits, int parity)
    {
        return addressBox()->value() == address && rateList()->currentIndex() == rate &&
               stopBitsList()->currentIndex() == stopBits && parityList()->currentIndex() == parity;
    }
    bool showsAutoOff(int seconds, int picture)
    {
        return autoOffBox()->value() == seconds && autoOffSwitch()->imageIndex() == picture;
    }
};

TEST_F(DeviceModbusWindowTest, AutoOffSwitchTogglesInNormalMode)
{
    // A time the ballast reports but does not use counts as off.
    simSet(AutoOffRegister, 20);
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(20, 0); }));
    EXPECT_TRUE(autoOffBox()->isReadOnly());

    QTest::mouseClick(autoOffSwitch(), Qt::LeftButton);
    EXPECT_EQ(highlighted(), std::make_pair(AutoOffRegister, AutoOffRegister));
    ASSERT_TRUE(waitForWrite(AutoOffRegister, 30));
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(30, 1); }));

    QTest::mouseClick(autoOffSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitForWrite(AutoOffRegister, 0));
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(0, 0); }));
}

TEST_F(DeviceModbusWindowTest, AutoOffTimeBoxSkipsTheTimesTheBallastCannotUse)
{
    simSet(AutoOffRegister, 0);
    enterServiceMode();
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(0, 0) && !autoOffBox()->isReadOnly(); }));

    // One step up from off switches on at the shortest time...
    autoOffBox()->setFocus();
    QTest::keyClick(autoOffBox(), Qt::Key_Up);
    ASSERT_TRUE(waitForWrite(AutoOffRegister, 30));
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(30, 1); }));
    // ...and one step down from there switches off.
    QTest::keyClick(autoOffBox(), Qt::Key_Down);
    ASSERT_TRUE(waitForWrite(AutoOffRegister, 0));
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(0, 0); }));

    typeInto(autoOffBox(), 512);
    ASSERT_TRUE(waitForWrite(AutoOffRegister, 512));
    seenWrites.clear();
    typeInto(autoOffBox(), 20);
    ASSERT_TRUE(waitForWrite(AutoOffRegister, 0));
    EXPECT_EQ(highlighted(), std::make_pair(AutoOffRegister, AutoOffRegister));
}

TEST_F(DeviceModbusWindowTest, OpenListKeepsTheUsersSelectionAndClosingPutsIt)
{
    enterServiceMode();
    ASSERT_TRUE(
        pumpUntil([&] { return rateList()->isEnabled() && rateList()->currentIndex() == 3; }));

    rateList()->showPopup();
    EXPECT_EQ(highlighted(), std::make_pair(RateRegister, RateRegister));
    // The ballast reports another rate while the user looks at the list.
    simSet(RateRegister, 7);
    ASSERT_TRUE(waitForRefreshes(4));
    EXPECT_EQ(rateList()->currentIndex(), 3);

    // Closed without a choice: the shown entry is what the user settled on, and it is written.
    rateList()->hidePopup();
    ASSERT_TRUE(waitForWrite(RateRegister, 3));
    EXPECT_EQ(simValue(RateRegister), 3);

    // A real choice goes out on close.
    choose(rateList(), 5);
    ASSERT_TRUE(waitForWrite(RateRegister, 5));
    ASSERT_TRUE(waitForRefreshes(2));
    EXPECT_EQ(rateList()->currentIndex(), 5);
}

TEST_F(DeviceModbusWindowTest, RefreshFollowsTheBallastWithoutWritingBack)
{
    enterServiceMode();
    ASSERT_TRUE(pumpUntil([&] { return showsLine(100, 3, 0, 0); }));
    form->dumpHighlight.UnHighlight();

    // The refresh's own change of a selection highlights the register and puts nothing.
    simSet(StopBitsRegister, 1);
    ASSERT_TRUE(pumpUntil([&] { return stopBitsList()->currentIndex() == 1; }));
    EXPECT_EQ(highlighted(), std::make_pair(StopBitsRegister, StopBitsRegister));

    // The ballast reports 4: the list shows "14400".
    simSet(RateRegister, 4);
    ASSERT_TRUE(pumpUntil([&] { return rateList()->currentIndex() == 4; }));
    EXPECT_EQ(rateList()->currentText(), "14400");

    // Values no control can show: no selection, the box at its end, and nothing written back.
    simSet(RateRegister, 15);
    simSet(ParityRegister, 9);
    simSet(AddressRegister, 300);
    ASSERT_TRUE(pumpUntil([&] { return showsLine(247, -1, 1, -1); }));
    ASSERT_TRUE(waitForRefreshes(3));
    for (const int n : {AddressRegister, RateRegister, ParityRegister, StopBitsRegister})
        EXPECT_FALSE(wrote(n)) << n;
    EXPECT_EQ(simValue(AddressRegister), 300);
    EXPECT_EQ(simValue(RateRegister), 15);
}

TEST_F(DeviceModbusWindowTest, DefaultsButtonShowsAndPutsTheFactoryLine)
{
    enterServiceMode();
    simSet(RateRegister, 5);
    simSet(StopBitsRegister, 1);
    simSet(ParityRegister, 2);
    simSet(AddressRegister, 12);
    ASSERT_TRUE(pumpUntil([&] { return showsLine(12, 5, 1, 2); }));

    click("buttonDeviceMBSetDefaultAdr");
    EXPECT_TRUE(showsLine(100, 3, 0, 0));
    EXPECT_EQ(rateList()->currentText(), "9600");
    EXPECT_EQ(parityList()->currentText(), "None");
    EXPECT_EQ(highlighted(), std::make_pair(AddressRegister, StopBitsRegister));
    for (const auto &[n, value] : {std::pair{AddressRegister, 100},
                                   {RateRegister, 3},
                                   {StopBitsRegister, 0},
                                   {ParityRegister, 0}})
        ASSERT_TRUE(waitForWrite(n, value)) << n;
    ASSERT_TRUE(waitForRefreshes(2));
    EXPECT_TRUE(showsLine(100, 3, 0, 0));
}

TEST_F(DeviceModbusWindowTest, GroupFollowsModeAndLink)
{
    auto *defaults = control<QPushButton>("buttonDeviceMBSetDefaultAdr");
    auto *autoConnect = control<QCheckBox>("checkBoxAutoConnect");
    simSet(AutoOffRegister, 45);
    ASSERT_TRUE(pumpUntil([&] { return showsAutoOff(45, 1); }));

    // Normal mode: everything shows, nothing but the auto-off switch edits.
    EXPECT_TRUE(addressBox()->isEnabled());
    EXPECT_TRUE(addressBox()->isReadOnly());
    EXPECT_EQ(addressBox()->singleStep(), 0);
    EXPECT_FALSE(rateList()->isEnabled());
    EXPECT_FALSE(defaults->isEnabled());
    EXPECT_FALSE(autoConnect->isEnabled());
    EXPECT_TRUE(autoOffSwitch()->isEnabled());

    enterServiceMode();
    ASSERT_TRUE(pumpUntil([&] { return rateList()->isEnabled(); }));
    EXPECT_FALSE(addressBox()->isReadOnly());
    EXPECT_EQ(addressBox()->singleStep(), 1);
    EXPECT_TRUE(defaults->isEnabled());
    EXPECT_TRUE(autoConnect->isEnabled());
    autoConnect->setChecked(true);

    // Typed address: put at once, highlighted.
    typeInto(addressBox(), 57);
    EXPECT_EQ(highlighted(), std::make_pair(AddressRegister, AddressRegister));
    ASSERT_TRUE(waitForWrite(AddressRegister, 57));

    // Without a good link: address 0, lists empty, auto-off as it was, all disabled.
    cutLine();
    EXPECT_FALSE(addressBox()->isEnabled());
    EXPECT_EQ(addressBox()->value(), 0);
    for (ListComboBox *l : {rateList(), stopBitsList(), parityList()}) {
        EXPECT_FALSE(l->isEnabled());
        EXPECT_EQ(l->currentIndex(), -1);
    }
    EXPECT_FALSE(defaults->isEnabled());
    EXPECT_FALSE(autoOffSwitch()->isEnabled());
    EXPECT_FALSE(autoOffBox()->isEnabled());
    EXPECT_TRUE(showsAutoOff(45, 1));
    EXPECT_FALSE(autoConnect->isEnabled());
    EXPECT_TRUE(autoConnect->isChecked());

    restoreLine();
    ASSERT_TRUE(pumpUntil([&] { return showsLine(57, 3, 0, 0) && rateList()->isEnabled(); }));
}

} // namespace
} // namespace Project2::Test
