// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the port list shows and chooses, the reply timeout per rate, and the reasons a connect
// failed: pure functions, no window.
#include "link/LinkTiming.h"
#include "session/PortWatcher.h"
#include "ui/ConnectFailure.h"
#include "ui/PortNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <vector>

using namespace Project2;

TEST(PortDisplayName, CutsTheNameBackToItsLastDigit)
{
    const struct
    {
        const char *name;
        const char *shown;
    } cases[] = {
        {"COM3", "COM3"},
        {"COM12", "COM12"},
        {"COM4x", "COM4"},
        {"COM4\xc3\xa9", "COM4"},
        {"ttyUSB0", "ttyUSB0"},
        {"ttyS10", "ttyS10"},
        {"pts/7", "pts/7"},
        {"COM", "C"},
        {"x", "x"},
        {"", ""},
        {"rfcomm1-", "rfcomm1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortDisplayName(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown)) << c.name;
}

TEST(PortList, GivenPathsComeFirstAsGivenThenTheSystemsPortsOnce)
{
    const QList<PortEntry> ports = MergePortLists(
        {"/tmp/sim/vexo-port", "/dev/ttyUSB0", "/tmp/sim/vexo-port"},
        {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyUSB0", "ttyUSB0"}, {"/dev/ttyX9z", "ttyX9z"}});

    ASSERT_EQ(ports.size(), 4);
    EXPECT_EQ(ports[0].location, "/tmp/sim/vexo-port");
    EXPECT_EQ(ports[0].displayName, "/tmp/sim/vexo-port"); // not cut back to ".../vexo-p"
    EXPECT_EQ(ports[1].location, "/dev/ttyUSB0");
    EXPECT_EQ(ports[2].location, "/dev/ttyS0");
    EXPECT_EQ(ports[2].displayName, "ttyS0");
    EXPECT_EQ(ports[3].location, "/dev/ttyX9z"); // opened by its full name, shown trimmed
    EXPECT_EQ(ports[3].displayName, "ttyX9");
}

TEST(PortList, TheRememberedPortIsChosenElseTheFirst)
{
    const QList<PortEntry> ports = MergePortLists(
        {}, {{"/dev/ttyUSB0", "ttyUSB0"}, {"/dev/ttyUSB1", "ttyUSB1"}, {"/dev/COM9", "COM9"}});

    EXPECT_EQ(ChoosePortIndex(ports, "COM9"), 2); // the initial preference, by the system's name
    EXPECT_EQ(ChoosePortIndex(ports, "/dev/ttyUSB1"), 1);
    EXPECT_EQ(ChoosePortIndex(ports, "/dev/ttyACM0"), 0); // gone since: the first one
    EXPECT_EQ(ChoosePortIndex(ports.mid(0, 2), "COM9"), 0);
    EXPECT_EQ(ChoosePortIndex({}, "COM9"), -1); // no port: nothing to choose
}

TEST(ResponseTimeout, FollowsTheBaudRate)
{
    const struct
    {
        std::uint32_t baudrate;
        int timeoutMs;
    } cases[] = {{1200, 2500},  {2400, 1250}, {4800, 750},  {9600, 500},   {14400, 500},
                 {19200, 500},  {28800, 500}, {38400, 250}, {57600, 250},  {76800, 250},
                 {115200, 250}, {0, 500},     {300, 500},   {230400, 500}, {9601, 500}};
    for (const auto &c : cases)
        EXPECT_EQ(ResponseTimeoutForBaudrate(c.baudrate), c.timeoutMs) << c.baudrate;
}

// A lost port: which names may come back under another number, and how the waits between tries
// grow (and where they stop) for a serial port and for a gateway.
TEST(PortReturn, NamesThatMayChangeAndTheWaitsBetweenTries)
{
    EXPECT_TRUE(PortNameMayChange("/dev/ttyUSB0"));
    EXPECT_TRUE(PortNameMayChange("/dev/ttyACM3"));
    EXPECT_FALSE(PortNameMayChange("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00"));
    EXPECT_FALSE(PortNameMayChange("/dev/ttyS0"));
    EXPECT_FALSE(PortNameMayChange("/tmp/vexo-sim-1/port"));

    using std::chrono::milliseconds;
    EXPECT_EQ(ReconnectBackoff(0, true), milliseconds(0)) << "the first try at once";
    const std::vector<int> serial{250, 500, 1000, 2000, 2000, 2000};
    const std::vector<int> network{250, 500, 1000, 2000, 4000, 5000, 5000};
    for (std::size_t i = 0; i < serial.size(); ++i)
        EXPECT_EQ(ReconnectBackoff(static_cast<int>(i + 1), false), milliseconds(serial[i])) << i;
    for (std::size_t i = 0; i < network.size(); ++i)
        EXPECT_EQ(ReconnectBackoff(static_cast<int>(i + 1), true), milliseconds(network[i])) << i;
    EXPECT_EQ(ReconnectBackoff(1000000, true), milliseconds(5000));
}

TEST(AddressProblemText, NamesTheProblemAndShowsHowAnAddressIsWritten)
{
    using Problem = ParsedNetworkAddress::Problem;
    const struct
    {
        const char *typed;
        Problem problem;
        const char *says;
    } cases[] = {
        {"http://gw:80", Problem::UnknownScheme, "начинается с tcp://"},
        {"tcp://:502", Problem::NoHost, "нет имени"},
        {"tcp://g w:502", Problem::BadHost, "недопустимые знаки"},
        {"mbap://::1", Problem::BadIpv6, "квадратных скобках"},
        {"tcp://gw", Problem::NoPort, "не указан порт"},
        {"tcp://gw:99999", Problem::BadPort, "от 1 до 65535"},
    };
    for (const auto &c : cases) {
        // The parser finds the same problem the text is chosen for.
        EXPECT_EQ(parseNetworkAddress(c.typed).problem, c.problem) << c.typed;
        const QString text = AddressProblemText(QString::fromUtf8(c.typed), c.problem);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.typed))) << text.toStdString();
        EXPECT_TRUE(text.contains("mbap://192.168.0.10:502")) << text.toStdString();
    }
}

// What the system answered becomes a code below the window, and the code its text here.
TEST(ConnectFailureDetail, SaysWhatTheSystemAnsweredAndWhatToDo)
{
    const struct
    {
        int error;
        const char *says;
    } cases[] = {
        {EBUSY, "открыт другой программой"},
        {EACCES, "группу dialout"},
        {EPERM, "группу dialout"},
        {ENOENT, "Такого устройства нет"},
        {ENODEV, "Такого устройства нет"},
        {ENOTTY, "не является терминалом"},
        {EIO, "не удалось открыть"},
        {0, "не удалось открыть"},
        // A gateway's address: refused, out of reach, and a name nobody knows, each its own.
        {ECONNREFUSED, "отказал в соединении"},
        {ETIMEDOUT, "Шлюз недоступен"},
        {EHOSTUNREACH, "Шлюз недоступен"},
        {ENETUNREACH, "Шлюз недоступен"},
        {-2, "именем не найден"},
    };
    for (const auto &c : cases) {
        const QString detail =
            ConnectFailureDetail(LineOpenFailureFor(c.error), "tty: technical words");
        EXPECT_TRUE(detail.contains(QString::fromUtf8(c.says), Qt::CaseInsensitive))
            << c.error << ": " << detail.toStdString();
        EXPECT_TRUE(detail.endsWith("tty: technical words")) << c.error;
    }
    // The failures that no errno names get the general words.
    for (const LineOpenFailure failure :
         {LineOpenFailure::BadAddress, LineOpenFailure::Cancelled, LineOpenFailure::Other})
        EXPECT_TRUE(ConnectFailureDetail(failure, {}) ==
                    QString::fromUtf8("Порт не удалось открыть."));
}
