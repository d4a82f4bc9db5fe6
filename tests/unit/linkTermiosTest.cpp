// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/SerialLine.h"

#include <asm/termbits.h>
#include <gtest/gtest.h>

namespace Project2 {
namespace {

// A pty carries neither rate nor parity, so the line setup is checked here as data.
TEST(LineSettings, Termios2ProgramsEveryRateParityAndStopBitsExactly)
{
    // 11 rates, 3 parities and 2 stop bit settings give 66 combinations, each set up from nothing.
    const int rates[] = {1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 76800, 115200};
    const SerialParity parities[] = {SerialParity::None, SerialParity::Even, SerialParity::Odd};
    const SerialStopBits stops[] = {SerialStopBits::One, SerialStopBits::Two};
    for (const int rate : rates)
        for (const SerialParity parity : parities)
            for (const SerialStopBits stop : stops) {
                SCOPED_TRACE(testing::Message()
                             << rate << " baud, parity " << static_cast<int>(parity) << ", stop "
                             << static_cast<int>(stop));
                const LineSettings settings{rate, parity, stop};
                const termios2 t = makeTermios2(settings);
                // With BOTHER the kernel takes the rate as a plain number from these two fields,
                // which is what makes rates such as 14400 possible that have no constant of their
                // own.
                EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(rate));
                EXPECT_EQ(t.c_ispeed, static_cast<speed_t>(rate));
                EXPECT_EQ(t.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
                // The code for the input rate lies IBSHIFT bits above the one for the output rate,
                // so it's shifted down before the same mask is applied.
                EXPECT_EQ((t.c_cflag >> IBSHIFT) & CBAUD, static_cast<tcflag_t>(BOTHER));
                EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
                EXPECT_TRUE(t.c_cflag & CREAD);
                EXPECT_TRUE(t.c_cflag & CLOCAL) << "modem lines must not block the port";
                EXPECT_FALSE(t.c_cflag & CRTSCTS);
                EXPECT_EQ(bool(t.c_cflag & PARENB), parity != SerialParity::None);
                // Odd parity needs PARENB as well as PARODD; even parity is PARENB alone.
                EXPECT_EQ(bool(t.c_cflag & PARODD), parity == SerialParity::Odd);
                EXPECT_EQ(bool(t.c_iflag & INPCK), parity != SerialParity::None);
                EXPECT_EQ(bool(t.c_cflag & CSTOPB), stop == SerialStopBits::Two);
                // Raw: no byte is translated, swallowed as a control character or echoed.
                EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK), 0u);
                EXPECT_EQ(t.c_oflag, 0u);
                EXPECT_EQ(t.c_lflag, 0u);
                // Start bit, 8 data bits and one stop bit make 10. Parity and a second stop bit
                // add one each, so 8E2 comes to 12.
                EXPECT_EQ(settings.bitsPerCharacter(),
                          10 + (parity != SerialParity::None) + (stop == SerialStopBits::Two));
            }
    // A rate of 0 must be refused before it reaches a port, because B0 means hang up in termios.
    EXPECT_THROW(makeTermios2(LineSettings{0}), std::invalid_argument);
}

} // namespace
} // namespace Project2
