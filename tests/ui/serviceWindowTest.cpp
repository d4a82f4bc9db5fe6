// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Service mode through the window against the simulator: entering and leaving each level, the
// password box, the indicator and the save button, and the looks without a good link.
#include "tests/ui/setupFixture.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "ui/widgets/PictureButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace Project2::Test {
namespace {

// Works the login through the real widgets and checks each step from both ends: the login register
// and write log of the simulator, and the looks of the service button, the indicator and the save
// button. A test starts from the connected window left by the fixture's SetUp(), enters a level
// with a click or enterServiceMode(), then pumps the event loop until the widgets follow the value
// read back. seenWrites gathers the write log over several calls, so a test clears it at the point
// from which loginWrites() is to count.
const int LoginRegister = InputServiceLogin.GetAddress();

class ServiceModeWindowTest : public ControlWindowTest
{
protected:
    PictureButton *serviceButton() { return control<PictureButton>("buttonInputService"); }
    PictureButton *saveButton() { return control<PictureButton>("buttonSaveSetting"); }
    QLabel *indicator() { return control<QLabel>("labelServiceModeIndicator"); }
    QLineEdit *passwordBox() { return control<QLineEdit>("textBoxLogin"); }

    // All three looks have to agree. While only some of them have changed, both this and
    // showsNormalMode() are false, so waiting for either one waits for the whole change.
    bool showsServiceMode()
    {
        return !indicator()->isHidden() && serviceButton()->imageIndex() == 1 &&
               saveButton()->isEnabled();
    }
    bool showsNormalMode()
    {
        return indicator()->isHidden() && serviceButton()->imageIndex() == 0 &&
               !saveButton()->isEnabled();
    }
    // Reading the log takes its entries away, so the new ones are added to those waitForWrite()
    // has already collected. Only the register is compared: a login code and the 0 that ends it
    // count as two.
    long loginWrites()
    {
        for (const auto &write : simWrites())
            seenWrites.push_back(write);
        return std::count_if(seenWrites.begin(), seenWrites.end(),
                             [](const auto &w) { return w.first == LoginRegister; });
    }
};

TEST_F(ServiceModeWindowTest, PasswordBoxChoosesTheLevelAndAClickLeavesIt)
{
    const QString password = QStringLiteral(VEXO_TEST_PASSWORD);
    // The last case differs from the password in letter case alone. A password without capitals
    // equals its own toLower(), so toUpper() is used for it: "abc" is tried as "ABC".
    const std::pair<QString, int> cases[] = {
        {QString(), AccessCodes::Service},
        {QStringLiteral("some other text"), AccessCodes::Service},
        {password, AccessCodes::SuperService},
        {password.toLower() != password ? password.toLower() : password.toUpper(),
         AccessCodes::Service},
    };
    ASSERT_TRUE(showsNormalMode());
    for (const auto &[text, code] : cases) {
        SCOPED_TRACE(text.toStdString());
        seenWrites.clear();
        passwordBox()->setText(text);
        // A double click: the second finds no valid value and asks for nothing.
        QTest::mouseClick(serviceButton(), Qt::LeftButton);
        QTest::mouseClick(serviceButton(), Qt::LeftButton);
        EXPECT_EQ(form->dumpHighlight.iHighlighStartAdr, LoginRegister);
        ASSERT_TRUE(waitForWrite(LoginRegister, code));
        ASSERT_TRUE(pumpUntil([&] { return showsServiceMode(); }));
        EXPECT_EQ(simValue(LoginRegister), code);
        // Two clicks, one write: had the second click been taken as a wish to leave, a 0 would be
        // in the log as well.
        EXPECT_EQ(loginWrites(), 1);

        // Leaving takes one click, whatever the password box holds.
        passwordBox()->setText(QStringLiteral("x"));
        QTest::mouseClick(serviceButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForWrite(LoginRegister, 0));
        ASSERT_TRUE(pumpUntil([&] { return showsNormalMode(); }));
        EXPECT_EQ(loginWrites(), 2);
    }
}

TEST_F(ServiceModeWindowTest, ChangingThePasswordLeavesSuperServiceCompletelyOnce)
{
    enterServiceMode(QStringLiteral(VEXO_TEST_PASSWORD));
    ASSERT_TRUE(showsServiceMode());
    seenWrites.clear();

    // The cursor goes to the end first, so that Backspace removes the last character and the text
    // stops matching.
    QTest::keyClick(passwordBox(), Qt::Key_End);
    QTest::keyClick(passwordBox(), Qt::Key_Backspace);
    ASSERT_TRUE(waitForWrite(LoginRegister, 0));
    ASSERT_TRUE(pumpUntil([&] { return showsNormalMode(); }));
    EXPECT_EQ(simValue(LoginRegister), 0) << "not lowered to plain service";
    // Three more passes give a repeated 0 the time to reach the log before the count.
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_EQ(loginWrites(), 1);

    // Plain service does not depend on the password box.
    enterServiceMode();
    seenWrites.clear();
    passwordBox()->setText(QStringLiteral("anything"));
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_TRUE(showsServiceMode());
    EXPECT_EQ(loginWrites(), 0);
}

TEST_F(ServiceModeWindowTest, LinkLostHidesTheModeUntilTheBallastIsHeardAgain)
{
    enterServiceMode();
    seenWrites.clear();
    // Returns after the link is seen as lost and two refreshes have begun, so the looks below are
    // checked without waiting.
    cutLine();
    EXPECT_TRUE(indicator()->isHidden());
    EXPECT_FALSE(serviceButton()->isEnabled());
    EXPECT_EQ(serviceButton()->imageIndex(), 0);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_EQ(saveButton()->imageIndex(), 0);

    // The ballast kept the login; nothing was written to end it.
    restoreLine();
    EXPECT_TRUE(pumpUntil([&] { return showsServiceMode() && serviceButton()->isEnabled(); }));
    EXPECT_EQ(loginWrites(), 0);
}

TEST_F(ServiceModeWindowTest, SaveButtonShowsTheSavingState)
{
    enterServiceMode();
    // State 0 comes last: its picture is awaited while picture 3 is on show, so it has to come
    // from a change.
    const std::pair<int, int> cases[] = {
        {1, 1}, {AccessCodes::Save, 2}, {0xFFFF, 3}, {2, 3}, {0, 0}};
    for (const auto &[state, picture] : cases) {
        simSet(CommandSaveSetting.GetAddress(), state);
        EXPECT_TRUE(pumpUntil([&] { return saveButton()->imageIndex() == picture; })) << state;
    }
}

} // namespace
} // namespace Project2::Test
