// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/MbapCodec.h"

#include "link/RtuCodec.h"

#include <stdexcept>

namespace Project2::Mbap {

namespace {

std::uint16_t word(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

void appendWord(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace

Scan scan(std::span<const std::uint8_t> stream)
{
    // Each field is judged as soon as it is in, so garbage is told apart early.
    if (stream.size() >= 4 && word(stream, 2) != 0)
        return {Scan::Result::Bad, 0};
    if (stream.size() < 6)
        return {Scan::Result::NeedMore, 0};
    const std::uint16_t length = word(stream, 4);
    // Unit id and function code at the least.
    if (length < 2 || length > MaxLengthField)
        return {Scan::Result::Bad, 0};
    const std::size_t total = 6u + length;
    if (stream.size() < total)
        return {Scan::Result::NeedMore, 0};
    return {Scan::Result::Frame, total};
}

std::uint16_t transactionId(std::span<const std::uint8_t> adu)
{
    return adu.size() >= 2 ? word(adu, 0) : 0;
}

std::vector<std::uint8_t> fromRtu(std::uint16_t transaction, std::span<const std::uint8_t> rtu)
{
    if (rtu.size() < 4 || rtu.size() - 2 > MaxLengthField)
        throw std::invalid_argument("an RTU frame of " + std::to_string(rtu.size()) +
                                    " bytes has no Modbus TCP form");
    const auto body = rtu.first(rtu.size() - 2); // unit id and PDU
    std::vector<std::uint8_t> adu;
    adu.reserve(6 + body.size());
    appendWord(adu, transaction);
    appendWord(adu, 0);
    appendWord(adu, static_cast<std::uint16_t>(body.size()));
    adu.insert(adu.end(), body.begin(), body.end());
    return adu;
}

std::vector<std::uint8_t> toRtu(std::span<const std::uint8_t> adu)
{
    std::vector<std::uint8_t> rtu(adu.begin() + 6, adu.end());
    Rtu::appendCrc(rtu);
    return rtu;
}

} // namespace Project2::Mbap
