// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The status line's words for each code the link reports, in both of the window's languages,
// and the words a recording keeps, which read back in the window's language.
#include "ui/StatusText.h"
#include "ui/Language.h"

#include <gtest/gtest.h>

namespace Project2 {
namespace {

struct Case
{
    LinkStatus status;
    const char *russian;
    const char *english;
};

const Case Cases[] = {
    {{StatusCode::None, 0, {}, StatusColor::Black}, "", ""},
    {{StatusCode::DataReceived, 0, {}, StatusColor::Black},
     "Данные получены успешно",
     "Data received"},
    {{StatusCode::DataNotProcessed, 0, "bad", StatusColor::Red},
     "Ошибка обработки принятых данных",
     "Error processing the received data"},
    {{StatusCode::WriteFailed, 40024, "timeout", StatusColor::Red},
     "Ошибка отправки данных по адресу: 40024",
     "Error writing register: 40024"},
    {{StatusCode::DeviceNameNotRead, 0, {}, StatusColor::Black},
     "Ошибка чтения типа аппарата",
     "Error reading the ballast type"},
    {{StatusCode::SoftVersionNotRead, 0, {}, StatusColor::Black},
     "Ошибка чтения версии ПО VEXO",
     "Error reading the VEXO firmware version"},
    {{StatusCode::InputRegistersNotRead, 0, {}, StatusColor::Black},
     "Ошибка чтения Analog Input регистров",
     "Error reading the input registers"},
    {{StatusCode::HoldingRegistersNotRead, 0, {}, StatusColor::Black},
     "Ошибка чтения Holding регистров",
     "Error reading the holding registers"},
    // The window's own message stays as the window worded it, in either language.
    {{StatusCode::WindowText, 0, "Ожидание устройства /dev/ttyUSB0", StatusColor::Red},
     "Ожидание устройства /dev/ttyUSB0",
     "Ожидание устройства /dev/ttyUSB0"},
};

class StatusText : public testing::Test
{
protected:
    void TearDown() override { useLanguage(Language::Russian); }
};

TEST_F(StatusText, EachCodeInBothLanguagesAndAsARecordingKeepsIt)
{
    for (const Case &c : Cases) {
        SCOPED_TRACE(describe(c.status));
        ASSERT_TRUE(useLanguage(Language::Russian));
        EXPECT_EQ(statusText(c.status), QString::fromUtf8(c.russian));
        EXPECT_EQ(statusSourceText(c.status), c.russian);
        EXPECT_EQ(recordedStatusText(c.russian), QString::fromUtf8(c.russian));

        ASSERT_TRUE(useLanguage(Language::English));
        EXPECT_EQ(statusText(c.status), QString::fromUtf8(c.english));
        // A recording keeps the form's own words whatever the language, and shows them in it.
        EXPECT_EQ(statusSourceText(c.status), c.russian);
        EXPECT_EQ(recordedStatusText(c.russian), QString::fromUtf8(c.english));
    }
}

TEST_F(StatusText, ARecordedTextThatIsNoCodesIsShownAsKept)
{
    ASSERT_TRUE(useLanguage(Language::English));
    for (const char *kept : {"Ошибка отправки данных по адресу: ",
                             "Ошибка отправки данных по адресу: x1", "something else", ""})
        EXPECT_EQ(recordedStatusText(kept), QString::fromUtf8(kept)) << kept;
}

} // namespace
} // namespace Project2
