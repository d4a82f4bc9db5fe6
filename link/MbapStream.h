// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Project2 {

// The receive side of a Modbus TCP connection: bytes in whatever chunks the socket hands them
// over, cut into ADUs. Answers with the transaction id of the request in flight come out in
// their RTU form; those with another id (a late answer to a request that timed out) are dropped,
// so they can never pass for the answer to another request; bytes that frame nothing come out as
// they are, and to the client they are noise, as on a serial line.
//
// How the stream is chopped changes nothing of what comes out. Nothing grows without bound: what
// is held back is the start of one ADU, and the bytes kept for the frame tap stop at WireLimit.
class MbapStream
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // The bytes of one exchange that the frame tap gets to see at most.
    static constexpr std::size_t WireLimit = 512;

    // Frames `bytes` after what came before. With `everyAnswer`, answers of any transaction come
    // out (a discard shows what it drops); otherwise only those of `current`.
    void feed(std::span<const std::uint8_t> bytes, std::uint16_t current, bool everyAnswer);

    // Bytes that came out and were not taken yet.
    std::size_t ready() const noexcept { return mReady.size(); }
    // Moves what came out to the end of `out`; returns how many bytes that was.
    std::size_t take(Bytes &out);
    // Bytes of an ADU that is not complete yet.
    std::size_t held() const noexcept { return mRaw.size(); }

    // The bytes framed since the last call, as they came (at most WireLimit of them).
    Bytes takeWire();
    void forgetWire() noexcept { mWire.clear(); }

    // Answers of other transactions dropped since the stream was cleared.
    std::uint64_t dropped() const noexcept { return mDropped; }
    void clear() noexcept;

private:
    void keepWire(std::span<const std::uint8_t> bytes);

    Bytes mRaw;   // the start of an ADU still on its way
    Bytes mReady; // RTU forms and noise, not yet taken
    Bytes mWire;  // framed since the last takeWire(), for the tap
    std::uint64_t mDropped = 0;
};

} // namespace Project2
