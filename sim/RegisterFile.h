// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/RegisterMap.h"
#include "model/VexoDataClass.h"

#include <array>
#include <cstdint>
#include <span>

namespace Project2::Sim {

// The ballast's register images: input registers 30001-30100 (measurements, state, counters,
// marks, identity texts) and holding registers 40001-40046 (control, commands, settings).
// Registers without a meaning read as 0. Every access is bounds-checked here, so no request,
// however shaped, reaches outside the map.
class RegisterFile
{
public:
    static constexpr int InputCount = 100;
    static constexpr int HoldingCount = 46;

    // The register with this number, or nullptr outside the map.
    std::uint16_t *find(int registerNumber);
    const std::uint16_t *find(int registerNumber) const;

    // A named register; the register map places every cell inside the images.
    std::uint16_t &operator[](const VexoDataClass &cell);
    std::uint16_t operator[](const VexoDataClass &cell) const;

    // Registers [first, first + count) of one block, by register number; empty when any of
    // them lies outside the map.
    std::span<const std::uint16_t> range(int firstRegister, int count) const;

    std::span<std::uint16_t> identity(RegisterMap::Range range);

private:
    std::array<std::uint16_t, InputCount> mInput{};
    std::array<std::uint16_t, HoldingCount> mHolding{};
};

inline bool isInputNumber(int registerNumber)
{
    return registerNumber >= RegisterMap::FirstInputRegister &&
           registerNumber < RegisterMap::FirstInputRegister + RegisterFile::InputCount;
}
inline bool isHoldingNumber(int registerNumber)
{
    return registerNumber >= RegisterMap::FirstHoldingRegister &&
           registerNumber < RegisterMap::FirstHoldingRegister + RegisterFile::HoldingCount;
}

} // namespace Project2::Sim
