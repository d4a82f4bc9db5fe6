#pragma once

#include "model/VexoDataClass.h"

#include <array>
#include <cstdint>

// The ballast's registers as the program knows them. This is the only place where register
// numbers are written down; everything else names a register by its cell.
//
// Numbering: input registers 30001-39999 (function 04), holding registers 40001-49999
// (functions 03 and 06). The protocol address, and the index in a block image, is the number
// minus 30001 or 40001.
namespace Project2 {

// Input registers, received every exchange pass and never sent.
inline VexoDataClass ACVoltage_V{30001};
inline VexoDataClass LoadACPower_Wt{30002};
inline VexoDataClass LoadACPower_Prc{30003};
inline VexoDataClass Temperature_Deg{30004};
inline VexoDataClass ErrorsFlags{30005};
inline VexoDataClass CaptureErrorsFlags{30006};
inline VexoDataClass SystemState{30007};
inline VexoDataClass VexoResource_Hours{30008};
inline VexoDataClass VexoResource_Minutes{30009};
inline VexoDataClass LampResource_Hours{30010};
inline VexoDataClass LampResource_Minutes{30011};
inline VexoDataClass StartLampCounter_Pcs{30012};
inline VexoDataClass TimeBeforStart_Sec{30013};
inline VexoDataClass LampCurrent_mA{30014};
inline VexoDataClass LampCurrent_Prc{30015};
inline VexoDataClass MaxTemperaturePoint_Deg{30020};
inline VexoDataClass MaxTemperaturePoint_Hours{30021};
inline VexoDataClass MaxTemperaturePoint_Minutes{30022};
inline VexoDataClass MaxVoltagePoint_V{30023};
inline VexoDataClass MaxVoltagePoint_Hours{30024};
inline VexoDataClass MaxVoltagePoint_Minutes{30025};
inline VexoDataClass DischargeFrequency_kHz{30026};
inline VexoDataClass CathodesFrequency_kHz{30027};
inline VexoDataClass UartErrors_Pcs{30031};
inline VexoDataClass LeakageFromLampCablePoint_Hours{30033};
inline VexoDataClass LeakageFromLampCablePoint_Minutes{30034};
inline VexoDataClass LeakageInLampCablePoint_Hours{30035};
inline VexoDataClass LeakageInLampCablePoint_Minutes{30036};
inline VexoDataClass SetupForStab_Prc{30041};

// Holding registers. 40017 and 40035 have two cells each; only the first-named one of each
// pair below is put by the window (CommandResetMaxPoints, DeviceModbusAutoOffTimeIfDisconnected_Sec).
inline VexoDataClass OnLineSwitchOnOff{40001};
inline VexoDataClass OnLineSetPower_Prc{40002};
inline VexoDataClass InputServiceLogin{40014};
inline VexoDataClass CommandSaveSetting{40015};
inline VexoDataClass CommandResetLampResource{40016};
inline VexoDataClass CommandResetSetting{40017};
inline VexoDataClass CommandResetMaxPoints{40017};
inline VexoDataClass DeviceModbusAddress{40020};
inline VexoDataClass DeviceModbusBaudRate{40021};
inline VexoDataClass DeviceModbusParity{40022};
inline VexoDataClass DeviceModbusStopBits{40023};
inline VexoDataClass NominalLampPower_Wt{40024};
inline VexoDataClass AfterPowerUpTimeBeforStart_Sec{40025};
inline VexoDataClass HeatingLamp_Prc{40027};
inline VexoDataClass HeatingLampTime_Sec{40028};
inline VexoDataClass ACVoltageCalibrateCoefficient{40029};
inline VexoDataClass ACLoadPowerCalibrateCoefficient{40030};
inline VexoDataClass HeatingCathodesTime_Sec{40031};
inline VexoDataClass LampStartMode{40032};
inline VexoDataClass AfterPowerUpSwitchOnOff{40033};
inline VexoDataClass AfterPowerUpSetPower_Prc{40034};
inline VexoDataClass DeviceModbusAutoOffTimeIfDisconnected_Sec{40035};
inline VexoDataClass DeviceModbusAutoOffSwitchOnOffIfDisconnected{40035};
inline VexoDataClass LampStabMode{40036};
inline VexoDataClass NominalLampCurrent_mA{40037};
inline VexoDataClass HeatingCathodesCurrent_mA{40040};
inline VexoDataClass LampCurrentCalibrateCoefficient{40043};
inline VexoDataClass LeakageFromLampCableProtection_OnOff{40044};
inline VexoDataClass LeakageInLampCableProtection_OnOff{40045};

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
inline constexpr Range InputBlock{0, 42};    // 30001-30042
inline constexpr Range HoldingBlock{0, 46};  // 40001-40046
inline constexpr Range DeviceName{64, 16};   // 30065-30080, two characters per register
inline constexpr Range SoftVersion{80, 20};  // 30081-30100

// Cells the exchange pass sends when pending, in this order: the login first, so a level
// requested together with changed settings reaches the ballast before them.
inline constexpr std::array<VexoDataClass *, 26> WriteList{
    &InputServiceLogin,
    &OnLineSwitchOnOff,
    &OnLineSetPower_Prc,
    &LampStartMode,
    &LampStabMode,
    &AfterPowerUpSetPower_Prc,
    &AfterPowerUpSwitchOnOff,
    &AfterPowerUpTimeBeforStart_Sec,
    &NominalLampPower_Wt,
    &NominalLampCurrent_mA,
    &HeatingCathodesCurrent_mA,
    &HeatingCathodesTime_Sec,
    &HeatingLamp_Prc,
    &HeatingLampTime_Sec,
    &LeakageFromLampCableProtection_OnOff,
    &LeakageInLampCableProtection_OnOff,
    &DeviceModbusAddress,
    &DeviceModbusBaudRate,
    &DeviceModbusParity,
    &DeviceModbusStopBits,
    &DeviceModbusAutoOffTimeIfDisconnected_Sec,
    &CommandResetLampResource,
    &CommandResetMaxPoints,
    &ACVoltageCalibrateCoefficient,
    &ACLoadPowerCalibrateCoefficient,
    &LampCurrentCalibrateCoefficient};

// Cells filled from the block images every good pass, in this order: 29 input, then 28 holding.
// Only DeviceModbusAutoOffSwitchOnOffIfDisconnected is left out.
inline constexpr std::array<VexoDataClass *, 57> ReceiveList{
    &ACVoltage_V,
    &LoadACPower_Wt,
    &LoadACPower_Prc,
    &Temperature_Deg,
    &ErrorsFlags,
    &CaptureErrorsFlags,
    &SystemState,
    &VexoResource_Hours,
    &VexoResource_Minutes,
    &LampResource_Hours,
    &LampResource_Minutes,
    &StartLampCounter_Pcs,
    &TimeBeforStart_Sec,
    &LampCurrent_mA,
    &LampCurrent_Prc,
    &MaxTemperaturePoint_Deg,
    &MaxTemperaturePoint_Hours,
    &MaxTemperaturePoint_Minutes,
    &MaxVoltagePoint_V,
    &MaxVoltagePoint_Hours,
    &MaxVoltagePoint_Minutes,
    &DischargeFrequency_kHz,
    &CathodesFrequency_kHz,
    &UartErrors_Pcs,
    &LeakageFromLampCablePoint_Hours,
    &LeakageFromLampCablePoint_Minutes,
    &LeakageInLampCablePoint_Hours,
    &LeakageInLampCablePoint_Minutes,
    &SetupForStab_Prc,
    &OnLineSwitchOnOff,
    &OnLineSetPower_Prc,
    &InputServiceLogin,
    &CommandSaveSetting,
    &CommandResetLampResource,
    &CommandResetSetting,
    &CommandResetMaxPoints,
    &DeviceModbusAddress,
    &DeviceModbusBaudRate,
    &DeviceModbusParity,
    &DeviceModbusStopBits,
    &DeviceModbusAutoOffTimeIfDisconnected_Sec,
    &NominalLampPower_Wt,
    &NominalLampCurrent_mA,
    &AfterPowerUpTimeBeforStart_Sec,
    &HeatingLamp_Prc,
    &HeatingLampTime_Sec,
    &HeatingCathodesTime_Sec,
    &LampStartMode,
    &LampStabMode,
    &AfterPowerUpSwitchOnOff,
    &AfterPowerUpSetPower_Prc,
    &HeatingCathodesCurrent_mA,
    &LeakageFromLampCableProtection_OnOff,
    &LeakageInLampCableProtection_OnOff,
    &ACVoltageCalibrateCoefficient,
    &ACLoadPowerCalibrateCoefficient,
    &LampCurrentCalibrateCoefficient};

struct NamedCell
{
    const char *name;
    VexoDataClass *cell;
};

// Every cell with its name, input cells first, in register order.
inline constexpr std::array<NamedCell, 58> AllCells{{
    {"ACVoltage_V", &ACVoltage_V},
    {"LoadACPower_Wt", &LoadACPower_Wt},
    {"LoadACPower_Prc", &LoadACPower_Prc},
    {"Temperature_Deg", &Temperature_Deg},
    {"ErrorsFlags", &ErrorsFlags},
    {"CaptureErrorsFlags", &CaptureErrorsFlags},
    {"SystemState", &SystemState},
    {"VexoResource_Hours", &VexoResource_Hours},
    {"VexoResource_Minutes", &VexoResource_Minutes},
    {"LampResource_Hours", &LampResource_Hours},
    {"LampResource_Minutes", &LampResource_Minutes},
    {"StartLampCounter_Pcs", &StartLampCounter_Pcs},
    {"TimeBeforStart_Sec", &TimeBeforStart_Sec},
    {"LampCurrent_mA", &LampCurrent_mA},
    {"LampCurrent_Prc", &LampCurrent_Prc},
    {"MaxTemperaturePoint_Deg", &MaxTemperaturePoint_Deg},
    {"MaxTemperaturePoint_Hours", &MaxTemperaturePoint_Hours},
    {"MaxTemperaturePoint_Minutes", &MaxTemperaturePoint_Minutes},
    {"MaxVoltagePoint_V", &MaxVoltagePoint_V},
    {"MaxVoltagePoint_Hours", &MaxVoltagePoint_Hours},
    {"MaxVoltagePoint_Minutes", &MaxVoltagePoint_Minutes},
    {"DischargeFrequency_kHz", &DischargeFrequency_kHz},
    {"CathodesFrequency_kHz", &CathodesFrequency_kHz},
    {"UartErrors_Pcs", &UartErrors_Pcs},
    {"LeakageFromLampCablePoint_Hours", &LeakageFromLampCablePoint_Hours},
    {"LeakageFromLampCablePoint_Minutes", &LeakageFromLampCablePoint_Minutes},
    {"LeakageInLampCablePoint_Hours", &LeakageInLampCablePoint_Hours},
    {"LeakageInLampCablePoint_Minutes", &LeakageInLampCablePoint_Minutes},
    {"SetupForStab_Prc", &SetupForStab_Prc},
    {"OnLineSwitchOnOff", &OnLineSwitchOnOff},
    {"OnLineSetPower_Prc", &OnLineSetPower_Prc},
    {"InputServiceLogin", &InputServiceLogin},
    {"CommandSaveSetting", &CommandSaveSetting},
    {"CommandResetLampResource", &CommandResetLampResource},
    {"CommandResetSetting", &CommandResetSetting},
    {"CommandResetMaxPoints", &CommandResetMaxPoints},
    {"DeviceModbusAddress", &DeviceModbusAddress},
    {"DeviceModbusBaudRate", &DeviceModbusBaudRate},
    {"DeviceModbusParity", &DeviceModbusParity},
    {"DeviceModbusStopBits", &DeviceModbusStopBits},
    {"NominalLampPower_Wt", &NominalLampPower_Wt},
    {"AfterPowerUpTimeBeforStart_Sec", &AfterPowerUpTimeBeforStart_Sec},
    {"HeatingLamp_Prc", &HeatingLamp_Prc},
    {"HeatingLampTime_Sec", &HeatingLampTime_Sec},
    {"ACVoltageCalibrateCoefficient", &ACVoltageCalibrateCoefficient},
    {"ACLoadPowerCalibrateCoefficient", &ACLoadPowerCalibrateCoefficient},
    {"HeatingCathodesTime_Sec", &HeatingCathodesTime_Sec},
    {"LampStartMode", &LampStartMode},
    {"AfterPowerUpSwitchOnOff", &AfterPowerUpSwitchOnOff},
    {"AfterPowerUpSetPower_Prc", &AfterPowerUpSetPower_Prc},
    {"DeviceModbusAutoOffTimeIfDisconnected_Sec", &DeviceModbusAutoOffTimeIfDisconnected_Sec},
    {"DeviceModbusAutoOffSwitchOnOffIfDisconnected", &DeviceModbusAutoOffSwitchOnOffIfDisconnected},
    {"LampStabMode", &LampStabMode},
    {"NominalLampCurrent_mA", &NominalLampCurrent_mA},
    {"HeatingCathodesCurrent_mA", &HeatingCathodesCurrent_mA},
    {"LampCurrentCalibrateCoefficient", &LampCurrentCalibrateCoefficient},
    {"LeakageFromLampCableProtection_OnOff", &LeakageFromLampCableProtection_OnOff},
    {"LeakageInLampCableProtection_OnOff", &LeakageInLampCableProtection_OnOff}}};

} // namespace RegisterMap
} // namespace Project2
