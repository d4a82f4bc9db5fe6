// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A Modbus TCP byte stream as a gateway (or noise) may send it, framed as the client's transport
// and the simulator frame it: every byte is used up as part of a frame or as noise, a frame's
// RTU form round-trips, and nothing reads past what came. The same bytes as a typed address:
// taken or refused with a reason, never a crash.
#include "link/MbapCodec.h"
#include "link/NetworkAddress.h"
#include "link/RtuCodec.h"

#include <cstdlib>
#include <string>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> stream(data, size);
    std::size_t used = 0;
    while (used < stream.size()) {
        const auto rest = stream.subspan(used);
        const Mbap::Scan scan = Mbap::scan(rest);
        if (scan.result == Mbap::Scan::Result::NeedMore)
            break;
        if (scan.result == Mbap::Scan::Result::Bad) {
            ++used;
            continue;
        }
        require(scan.length >= 8 && scan.length <= rest.size() && scan.length <= Mbap::MaxAduLength);
        const auto adu = rest.first(scan.length);
        const auto rtu = Mbap::toRtu(adu);
        require(Rtu::crcOk(rtu));
        require(Mbap::fromRtu(Mbap::transactionId(adu), rtu) ==
                std::vector<std::uint8_t>(adu.begin(), adu.end()));
        used += scan.length;
    }

    const std::string text(reinterpret_cast<const char *>(data), size);
    const ParsedNetworkAddress parsed = parseNetworkAddress(text);
    require(parsed.address.has_value() != !parsed.error.empty());
    if (parsed.address)
        require(parseNetworkAddress(parsed.address->text()).address == parsed.address);
    return 0;
}
