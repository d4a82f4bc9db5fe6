// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/RegisterFile.h"

#include <stdexcept>

namespace Project2::Sim {

// Turns a register number into an index by taking off the first number of its block: 30001 is
// input index 0, 30100 is index 99, and 30101 gives nullptr. The pointer leads into this object
// and is valid as long as it lives.
std::uint16_t *RegisterFile::find(int registerNumber)
{
    if (isInputNumber(registerNumber))
        return &mInput[static_cast<std::size_t>(registerNumber - RegisterMap::FirstInputRegister)];
    if (isHoldingNumber(registerNumber))
        return &mHolding[static_cast<std::size_t>(registerNumber -
                                                  RegisterMap::FirstHoldingRegister)];
    return nullptr;
}

const std::uint16_t *RegisterFile::find(int registerNumber) const
{
    // Dropping const is harmless here, as the other overload writes nothing and the result becomes
    // const again.
    return const_cast<RegisterFile *>(this)->find(registerNumber);
}

std::uint16_t &RegisterFile::operator[](const VexoDataClass &cell)
{
    std::uint16_t *reg = find(cell.GetAddress());
    // A cell outside the map is a mistake in the program, not in a request, hence an exception
    // where find() returns nullptr.
    if (!reg)
        throw std::logic_error("register outside the simulated map: " +
                               std::to_string(cell.GetAddress()));
    return *reg;
}

std::uint16_t RegisterFile::operator[](const VexoDataClass &cell) const
{
    return const_cast<RegisterFile &>(*this)[cell];
}

std::span<const std::uint16_t> RegisterFile::range(int firstRegister, int count) const
{
    // Needed before the sum: with count 0, last would fall before firstRegister and could still
    // pass the checks.
    if (count <= 0)
        return {};
    const int last = firstRegister + count - 1;
    // Both ends in one block means everything between is too. 30099 with count 3 ends at 30101 and
    // gives an empty span, and so does a range from one block into the other.
    if (isInputNumber(firstRegister) && isInputNumber(last))
        return std::span<const std::uint16_t>(mInput).subspan(
            static_cast<std::size_t>(firstRegister - RegisterMap::FirstInputRegister),
            static_cast<std::size_t>(count));
    if (isHoldingNumber(firstRegister) && isHoldingNumber(last))
        return std::span<const std::uint16_t>(mHolding).subspan(
            static_cast<std::size_t>(firstRegister - RegisterMap::FirstHoldingRegister),
            static_cast<std::size_t>(count));
    return {};
}

// Here range.start is an index into the input block, not a register number: 80 stands for register
// 30081. subspan() does not check its bounds, so start + count must stay within InputCount.
// Writing through the span changes the registers themselves.
std::span<std::uint16_t> RegisterFile::identity(RegisterMap::Range range)
{
    return std::span<std::uint16_t>(mInput).subspan(static_cast<std::size_t>(range.start),
                                                    static_cast<std::size_t>(range.count));
}

} // namespace Project2::Sim
