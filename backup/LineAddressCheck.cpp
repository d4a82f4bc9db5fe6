// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/LineAddressCheck.h"

namespace Project2::Backup {

namespace {

// The link's own slave address again on every way out of the check.
class OtherAddress
{
public:
    OtherAddress(ModbusClient &client, int address)
        : mClient(client)
        , mOwn(client.UnitIdentifier.exchange(address))
    {}
    ~OtherAddress() { mClient.UnitIdentifier = mOwn; }
    OtherAddress(const OtherAddress &) = delete;
    OtherAddress &operator=(const OtherAddress &) = delete;

private:
    ModbusClient &mClient;
    int mOwn;
};

} // namespace

AddressCheck CheckAddressFree(VexoModbusClass &link, std::uint16_t address)
{
    using Kind = ModbusError::Kind;
    using Verdict = AddressCheck::Verdict;
    // The lock must be declared before the address change: destruction runs in reverse, so the own
    // address is back before another thread can get the bus.
    const BusLock guard(link);
    const OtherAddress probe(link, address);
    try {
        // Whatever the register holds is ignored; that a reply came at all settles the question.
        link.ReadHoldingRegisters(0, 1);
        return {Verdict::Taken, "a device answers there"};
    } catch (const ModbusError &error) {
        switch (error.kind()) {
        case Kind::Timeout:
            return {Verdict::Free, {}};
        case Kind::Exception:
            return {Verdict::Taken, "a device answers there with exception " +
                                        std::to_string(error.exceptionCode())};
        // A garbled reply still shows that something was sending, for instance two devices
        // answering at once, so the address does not count as free.
        case Kind::Crc:
        case Kind::BadReply:
            return {Verdict::Taken,
                    std::string("a reply came that cannot be read: ") + error.what()};
        // These failures concern the line or the request and say nothing about the address, so
        // they fall through to Unknown.
        case Kind::Io:
        case Kind::Cancelled:
        case Kind::NotConnected:
        case Kind::Open:
            break;
        }
        return {Verdict::Unknown, error.what()};
    } catch (const std::exception &error) {
        return {Verdict::Unknown, error.what()};
    }
}

} // namespace Project2::Backup
