// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Service-mode rules without a window: the level read back, the code a click asks for, the
// password and the save button's picture.
#include "ui/ServiceMode.h"

#include "model/AccessCodes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace Project2::ServiceMode {
namespace {

using Login = std::optional<std::uint16_t>;

TEST(ServiceModeTest, LevelIsWhatTheBallastReports)
{
    EXPECT_EQ(levelFromLogin(Login(AccessCodes::Service)), Level::Service);
    EXPECT_EQ(levelFromLogin(Login(AccessCodes::SuperService)), Level::SuperService);
    EXPECT_EQ(levelFromLogin(Login(0)), Level::Normal);
    EXPECT_EQ(levelFromLogin(Login(AccessCodes::Save)), Level::Normal);
    EXPECT_EQ(levelFromLogin(Login()), Level::Normal) << "a code on its way is not a level yet";
}

TEST(ServiceModeTest, ClickAsksForAPlainOrSuperLevelOrLeaves)
{
    struct Case
    {
        Login login;
        bool password;
        Login put;
    };
    const Case cases[] = {
        {Login(0), false, Login(AccessCodes::Service)},
        {Login(0), true, Login(AccessCodes::SuperService)},
        {Login(AccessCodes::Service), true, Login(0)},
        {Login(AccessCodes::SuperService), false, Login(0)},
        {Login(1234), false, Login(0)}, // any other code the ballast reports: leave
        {Login(), false, Login()},      // the last click not read back yet: nothing
        {Login(), true, Login()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loginRequest(c.login, c.password), c.put)
            << c.login.value_or(0xDEAD) << " " << c.password;
}

TEST(ServiceModeTest, PasswordIsTheWholeTextExactly)
{
    const QString password = QStringLiteral(VEXO_TEST_PASSWORD);
    EXPECT_TRUE(isSuperServicePassword(password));
    QStringList others{QString(), password + u' ', u' ' + password, password.chopped(1)};
    for (const QString &otherCase : {password.toLower(), password.toUpper()})
        if (otherCase != password)
            others << otherCase;
    for (const QString &other : others)
        EXPECT_FALSE(isSuperServicePassword(other)) << other.toStdString();
}

TEST(ServiceModeTest, SaveButtonPictureFromTheSavingState)
{
    const std::pair<std::uint16_t, int> cases[] = {{0, 0},      {1, 1}, {AccessCodes::Save, 2},
                                                   {0xFFFF, 3}, {2, 3}, {AccessCodes::Service, 3}};
    for (const auto &[state, picture] : cases)
        EXPECT_EQ(saveButtonPicture(state), picture) << state;
}

} // namespace
} // namespace Project2::ServiceMode
