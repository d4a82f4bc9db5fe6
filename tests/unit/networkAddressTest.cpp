// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A gateway's address as typed where a port's path would stand, and the Modbus TCP framing
// around the RTU frames: what is taken, what is refused with which words, and that framing
// round-trips and tells a frame from garbage as soon as it can.
#include "link/NetworkAddress.h"
#include "link/MbapCodec.h"
#include "link/RtuCodec.h"

#include <gmock/gmock.h>

namespace Project2 {
namespace {

using Framing = NetworkAddress::Framing;

// Only mbap has a default port, 502. The brackets around an IPv6 address are taken off in the
// host, a zone such as %eth0 is kept, and a slash at the end is accepted.
TEST(NetworkAddress, TakesBothKindsWithNamesAndAddresses)
{
    struct Case
    {
        const char *text;
        NetworkAddress expected;
    };
    const Case cases[] = {
        {"tcp://192.168.1.20:4001", {Framing::RtuOverTcp, "192.168.1.20", 4001}},
        {"tcp://gateway-3.plant.local:502/", {Framing::RtuOverTcp, "gateway-3.plant.local", 502}},
        {"mbap://10.0.0.7", {Framing::Mbap, "10.0.0.7", 502}},
        {"mbap://10.0.0.7:1502", {Framing::Mbap, "10.0.0.7", 1502}},
        {"mbap://[::1]:502", {Framing::Mbap, "::1", 502}},
        {"mbap://[fe80::1%eth0]", {Framing::Mbap, "fe80::1%eth0", 502}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedNetworkAddress parsed = parseNetworkAddress(c.text);
        // Stops this test before the empty address would be dereferenced, and prints the parser's
        // reason.
        ASSERT_TRUE(parsed.address) << parsed.error;
        EXPECT_EQ(*parsed.address, c.expected);
        EXPECT_TRUE(looksLikeNetworkAddress(c.text));
        // What text() gives is taken back as the same address.
        EXPECT_EQ(parseNetworkAddress(parsed.address->text()).address, parsed.address);
    }
}

// Only a part of each message is compared, so the wording around it may change. 0 and 65536 lie
// just outside the port range on either side.
TEST(NetworkAddress, RefusesMalformedOnesWithTheReason)
{
    struct Case
    {
        const char *text;
        const char *says;
    };
    const Case cases[] = {
        {"tcp://gateway", "needs its port"},
        {"tcp://gateway:", "port number is missing"},
        {"tcp://:502", "host is missing"},
        {"tcp://gateway:0", "1..65535"},
        {"tcp://gateway:65536", "1..65535"},
        {"tcp://gateway:50x", "1..65535"},
        {"mbap://::1:502", "IPv6 address goes in brackets"},
        {"mbap://[::1", "no closing bracket"},
        {"mbap://[::1]x", "expected :PORT"},
        {"mbap://[zz]:502", "not an IPv6 address"},
        {"tcp://gate way:502", "not a host name"},
        {"http://gateway:80", "unknown kind of address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedNetworkAddress parsed = parseNetworkAddress(c.text);
        EXPECT_FALSE(parsed.address);
        EXPECT_THAT(parsed.error, testing::HasSubstr(c.says));
    }
}

// Such strings have to go on to the serial port code, so neither slashes nor colons in a path may
// make it look like an address.
TEST(NetworkAddress, DevicePathsAreNotAddresses)
{
    for (const char *path : {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "COM9",
                             "/tmp/vexo-sim-x/port"})
        EXPECT_FALSE(looksLikeNetworkAddress(path)) << path;
}

TEST(MbapCodec, RtuFramesRoundTripWithTheTransactionId)
{
    const auto rtu = Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 42);
    // The header is the transaction id 0x1234, protocol 0 and length 6, which counts the unit id
    // 100 and the five bytes after it. The CRC of the RTU frame isn't carried over.
    const auto adu = Mbap::fromRtu(0x1234, rtu);
    EXPECT_THAT(adu, testing::ElementsAre(0x12, 0x34, 0, 0, 0, 6, 100, 4, 0, 0, 0, 42));
    EXPECT_EQ(Mbap::transactionId(adu), 0x1234);
    const Mbap::Scan scan = Mbap::scan(adu);
    EXPECT_EQ(scan.result, Mbap::Scan::Result::Frame);
    EXPECT_EQ(scan.length, adu.size());
    // The comparison covers the CRC too, so toRtu() has to compute it again from the other bytes.
    EXPECT_EQ(Mbap::toRtu(adu), rtu);
    // An RTU frame needs at least address, function and two CRC bytes, so three bytes are refused.
    EXPECT_THROW(Mbap::fromRtu(1, std::vector<std::uint8_t>{100, 4, 0}), std::invalid_argument);
}

TEST(MbapCodec, ScanWaitsForAWholeFrameAndRefusesGarbageEarly)
{
    const auto adu = Mbap::fromRtu(7, Rtu::buildWriteSingleRequest(100, 34, 444));
    // Starts at 0, so an empty buffer also counts as waiting for more and not as an error. The
    // whole frame has 12 bytes, which makes 11 the longest prefix tried.
    for (std::size_t n = 0; n < adu.size(); ++n)
        EXPECT_EQ(Mbap::scan(std::span(adu).first(n)).result, Mbap::Scan::Result::NeedMore) << n;
    auto withMore = adu;
    withMore.push_back(0x55); // the next frame's first byte
    // The length ends at the first frame, 12 of the 13 bytes, so a caller can tell where the next
    // one begins.
    EXPECT_EQ(Mbap::scan(withMore).length, adu.size());

    using R = Mbap::Scan::Result;
    // The protocol field is 1 instead of 0. Four bytes are enough to refuse it, before the length
    // has even arrived.
    const std::vector<std::uint8_t> otherProtocol{0, 1, 0, 1};
    EXPECT_EQ(Mbap::scan(otherProtocol).result, R::Bad);
    // The length counts the unit id and at least a function code, so it can't be below 2.
    const std::vector<std::uint8_t> lengthTooShort{0, 1, 0, 0, 0, 1};
    EXPECT_EQ(Mbap::scan(lengthTooShort).result, R::Bad);
    // The longest possible is 254: the unit id and a PDU of 253 bytes. Waiting for 255 would hold
    // up the line for a frame that can't exist.
    const std::vector<std::uint8_t> lengthTooLong{0, 1, 0, 0, 0, 255};
    EXPECT_EQ(Mbap::scan(lengthTooLong).result, R::Bad);
}

} // namespace
} // namespace Project2
