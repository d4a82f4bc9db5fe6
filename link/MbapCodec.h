// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Modbus TCP framing (the MBAP header) around the RTU frames the rest of the tool works with.
// Pure functions over bytes, shared by the client's Modbus TCP transport and the simulator.
//
// An ADU is: transaction id (2), protocol id 0 (2), length (2) of what follows, unit id (1), PDU.
// Its RTU form is: unit id, PDU, CRC. Converting one into the other loses nothing but the CRC,
// which TCP's own checksum stands in for.
namespace Project2::Mbap {

inline constexpr std::size_t HeaderLength = 7; // up to and including the unit id
// The length field counts the unit id and the PDU; a PDU is at most 253 bytes.
inline constexpr std::uint16_t MaxLengthField = 254;
inline constexpr std::size_t MaxAduLength = 6 + MaxLengthField;

// What the front of a byte stream holds.
struct Scan
{
    enum class Result {
        NeedMore, // an ADU has begun but is not complete
        Frame,    // a whole ADU of `length` bytes
        Bad,      // no ADU can start here: the protocol id is not 0 or the length is impossible
    };
    Result result = Result::NeedMore;
    std::size_t length = 0;
};

Scan scan(std::span<const std::uint8_t> stream);

std::uint16_t transactionId(std::span<const std::uint8_t> adu);

// The ADU for an RTU frame (CRC dropped, not checked). Throws std::invalid_argument for a frame
// shorter than unit, function and CRC.
std::vector<std::uint8_t> fromRtu(std::uint16_t transaction, std::span<const std::uint8_t> rtu);
// The RTU form of a whole ADU (as scan() delimited it), CRC computed.
std::vector<std::uint8_t> toRtu(std::span<const std::uint8_t> adu);

} // namespace Project2::Mbap
