// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/VexoDataClass.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The ballast's registers as the program knows them. This is the only place where register
// numbers are written down; everything else names a register by its cell.
//
// Numbering: input registers 30001-39999 (function 04), holding registers 40001-49999
// (functions 03 and 06). The protocol address, and the index in a block image, is the number
// minus 30001 or 40001.
//
// One table, one row per cell, in register order (input registers first): the cell's name, its
// register, its place in the list of cells the exchange pass sends when pending (NotSent: never
// sent by the pass), and whether a good pass fills it from the block images. The declarations,
// the named list and both lists of the exchange pass are all derived from it.
//
// 40017 and 40035 have two cells each; only one of each pair is put by the window
// (CommandResetMaxPoints, DeviceModbusAutoOffTimeIfDisconnected_Sec). CommandSaveSetting is
// sent by the save command itself, never by the pass.
#define VEXO_REGISTER_MAP(CELL)                                                                    \
    CELL(ACVoltage_V, 30001, NotSent, Received)                                                    \
    CELL(LoadACPower_Wt, 30002, NotSent, Received)                                                 \
    CELL(LoadACPower_Prc, 30003, NotSent, Received)                                                \
    CELL(Temperature_Deg, 30004, NotSent, Received)                                                \
    CELL(ErrorsFlags, 30005, NotSent, Received)                                                    \
    CELL(CaptureErrorsFlags, 30006, NotSent, Received)                                             \
    CELL(SystemState, 30007, NotSent, Received)                                                    \
    CELL(VexoResource_Hours, 30008, NotSent, Received)                                             \
    CELL(VexoResource_Minutes, 30009, NotSent, Received)                                           \
    CELL(LampResource_Hours, 30010, NotSent, Received)                                             \
    CELL(LampResource_Minutes, 30011, NotSent, Received)                                           \
    CELL(StartLampCounter_Pcs, 30012, NotSent, Received)                                           \
    CELL(TimeBeforStart_Sec, 30013, NotSent, Received)                                             \
    CELL(LampCurrent_mA, 30014, NotSent, Received)                                                 \
    CELL(LampCurrent_Prc, 30015, NotSent, Received)                                                \
    CELL(MaxTemperaturePoint_Deg, 30020, NotSent, Received)                                        \
    CELL(MaxTemperaturePoint_Hours, 30021, NotSent, Received)                                      \
    CELL(MaxTemperaturePoint_Minutes, 30022, NotSent, Received)                                    \
    CELL(MaxVoltagePoint_V, 30023, NotSent, Received)                                              \
    CELL(MaxVoltagePoint_Hours, 30024, NotSent, Received)                                          \
    CELL(MaxVoltagePoint_Minutes, 30025, NotSent, Received)                                        \
    CELL(DischargeFrequency_kHz, 30026, NotSent, Received)                                         \
    CELL(CathodesFrequency_kHz, 30027, NotSent, Received)                                          \
    CELL(UartErrors_Pcs, 30031, NotSent, Received)                                                 \
    CELL(LeakageFromLampCablePoint_Hours, 30033, NotSent, Received)                                \
    CELL(LeakageFromLampCablePoint_Minutes, 30034, NotSent, Received)                              \
    CELL(LeakageInLampCablePoint_Hours, 30035, NotSent, Received)                                  \
    CELL(LeakageInLampCablePoint_Minutes, 30036, NotSent, Received)                                \
    CELL(SetupForStab_Prc, 30041, NotSent, Received)                                               \
    CELL(OnLineSwitchOnOff, 40001, 2, Received)                                                    \
    CELL(OnLineSetPower_Prc, 40002, 3, Received)                                                   \
    CELL(InputServiceLogin, 40014, 1, Received)                                                    \
    CELL(CommandSaveSetting, 40015, NotSent, Received)                                             \
    CELL(CommandResetLampResource, 40016, 22, Received)                                            \
    CELL(CommandResetSetting, 40017, NotSent, Received)                                            \
    CELL(CommandResetMaxPoints, 40017, 23, Received)                                               \
    CELL(DeviceModbusAddress, 40020, 17, Received)                                                 \
    CELL(DeviceModbusBaudRate, 40021, 18, Received)                                                \
    CELL(DeviceModbusParity, 40022, 19, Received)                                                  \
    CELL(DeviceModbusStopBits, 40023, 20, Received)                                                \
    CELL(NominalLampPower_Wt, 40024, 9, Received)                                                  \
    CELL(AfterPowerUpTimeBeforStart_Sec, 40025, 8, Received)                                       \
    CELL(HeatingLamp_Prc, 40027, 13, Received)                                                     \
    CELL(HeatingLampTime_Sec, 40028, 14, Received)                                                 \
    CELL(ACVoltageCalibrateCoefficient, 40029, 24, Received)                                       \
    CELL(ACLoadPowerCalibrateCoefficient, 40030, 25, Received)                                     \
    CELL(HeatingCathodesTime_Sec, 40031, 12, Received)                                             \
    CELL(LampStartMode, 40032, 4, Received)                                                        \
    CELL(AfterPowerUpSwitchOnOff, 40033, 7, Received)                                              \
    CELL(AfterPowerUpSetPower_Prc, 40034, 6, Received)                                             \
    CELL(DeviceModbusAutoOffTimeIfDisconnected_Sec, 40035, 21, Received)                           \
    CELL(DeviceModbusAutoOffSwitchOnOffIfDisconnected, 40035, NotSent, NotReceived)                \
    CELL(LampStabMode, 40036, 5, Received)                                                         \
    CELL(NominalLampCurrent_mA, 40037, 10, Received)                                               \
    CELL(HeatingCathodesCurrent_mA, 40040, 11, Received)                                           \
    CELL(LampCurrentCalibrateCoefficient, 40043, 26, Received)                                     \
    CELL(LeakageFromLampCableProtection_OnOff, 40044, 15, Received)                                \
    CELL(LeakageInLampCableProtection_OnOff, 40045, 16, Received)

namespace Project2 {

#define VEXO_DECLARE_CELL(name, number, sent, received) inline VexoDataClass name{number};
VEXO_REGISTER_MAP(VEXO_DECLARE_CELL)
#undef VEXO_DECLARE_CELL

namespace RegisterMap {

inline constexpr std::uint16_t FirstInputRegister = 30001;
inline constexpr std::uint16_t LastInputRegister = 39999;
inline constexpr std::uint16_t FirstHoldingRegister = 40001;
inline constexpr std::uint16_t LastHoldingRegister = 49999;

constexpr bool IsInputRegister(std::uint16_t n)
{
    return n >= FirstInputRegister && n <= LastInputRegister;
}
constexpr bool IsHoldingRegister(std::uint16_t n)
{
    return n >= FirstHoldingRegister && n <= LastHoldingRegister;
}

// Ranges read by the device link: protocol start address and register count.
struct Range
{
    int start;
    int count;
};
inline constexpr Range InputBlock{0, 42};   // 30001-30042
inline constexpr Range HoldingBlock{0, 46}; // 40001-40046
inline constexpr Range DeviceName{64, 16};  // 30065-30080, two characters per register
inline constexpr Range SoftVersion{80, 20}; // 30081-30100

inline constexpr int NotSent = 0;
inline constexpr bool Received = true;
inline constexpr bool NotReceived = false;

struct NamedCell
{
    const char *name;
    VexoDataClass *cell;
    std::uint16_t number;
    int sendPlace; // 1-based place in WriteList; NotSent
    bool received; // in ReceiveList
};

// Every cell with its name, in the table's order.
#define VEXO_NAMED_CELL(name, number, sent, received)                                              \
    NamedCell{#name, &name, number, sent, received},
inline constexpr std::array AllCells{VEXO_REGISTER_MAP(VEXO_NAMED_CELL)};
#undef VEXO_NAMED_CELL

namespace detail {

constexpr std::size_t countSent()
{
    std::size_t count = 0;
    for (const NamedCell &named : AllCells)
        count += named.sendPlace != NotSent;
    return count;
}

constexpr std::size_t countReceived()
{
    std::size_t count = 0;
    for (const NamedCell &named : AllCells)
        count += named.received;
    return count;
}

// The send places are 1..n, each used once.
constexpr bool sendPlacesAreAnOrder()
{
    const std::size_t n = countSent();
    for (std::size_t place = 1; place <= n; ++place) {
        int uses = 0;
        for (const NamedCell &named : AllCells)
            uses += named.sendPlace == static_cast<int>(place);
        if (uses != 1)
            return false;
    }
    return true;
}

template <std::size_t N> constexpr std::array<VexoDataClass *, N> writeList()
{
    std::array<VexoDataClass *, N> list{};
    for (const NamedCell &named : AllCells)
        if (named.sendPlace != NotSent)
            list[static_cast<std::size_t>(named.sendPlace - 1)] = named.cell;
    return list;
}

template <std::size_t N> constexpr std::array<VexoDataClass *, N> receiveList()
{
    std::array<VexoDataClass *, N> list{};
    std::size_t next = 0;
    for (const NamedCell &named : AllCells)
        if (named.received)
            list[next++] = named.cell;
    return list;
}

} // namespace detail

static_assert(AllCells.size() == 58);
static_assert(detail::sendPlacesAreAnOrder(), "every send place is used exactly once");

// Cells the exchange pass sends when pending, in this order: the login first, so a level
// requested together with changed settings reaches the ballast before them.
inline constexpr auto WriteList = detail::writeList<detail::countSent()>();
// Cells filled from the block images every good pass, in register order.
inline constexpr auto ReceiveList = detail::receiveList<detail::countReceived()>();

static_assert(WriteList.size() == 26);
static_assert(ReceiveList.size() == 57);

} // namespace RegisterMap
} // namespace Project2
