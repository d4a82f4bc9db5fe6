// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/BallastModel.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "sim/HoldingRules.h"
#include "sim/IdentityText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Project2::Sim {

namespace {

namespace Flag {
// Bit numbers shared by ErrorsFlags and CaptureErrorsFlags; the console's forceFlag() and
// setCaptured() count bits the same way.
constexpr int MainsLow = 0;
constexpr int MainsHigh = 1;
constexpr int MainsOutOfRange = 2;
constexpr int Ignition = 3;
constexpr int Leakage = 6;
constexpr int LampStabilisation = 9;
constexpr int Overheat = 10;
constexpr int ModbusBreak = 14;
} // namespace Flag

// Takes 0 to 15; a higher bit would be cut off by the cast to a 16-bit register.
constexpr std::uint16_t bit(int n)
{
    return static_cast<std::uint16_t>(1u << n);
}

// The registers that measure() and updateFlags() rewrite. set() pins just the cells listed here,
// so a newly published cell left out of the list would lose its console value at the next step.
const std::array<const VexoDataClass *, 12> MeasuredCells{
    &ACVoltage_V,           &LoadACPower_Wt,
    &LoadACPower_Prc,       &Temperature_Deg,
    &ErrorsFlags,           &SystemState,
    &TimeBeforStart_Sec,    &LampCurrent_mA,
    &LampCurrent_Prc,       &DischargeFrequency_kHz,
    &CathodesFrequency_kHz, &SetupForStab_Prc};

// Rounds to the nearest whole number and saturates instead of wrapping: 230.4 gives 230, -3 gives
// 0 and 70000 gives 65535. Signed readings must not pass through here, as anything below zero is
// lost.
std::uint16_t toRegister(double value)
{
    return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

// Hours and minutes registers counting on by whole minutes. Minutes above 59 (set from the
// console) are carried into the hours at the next minute.
void addMinutes(std::uint16_t &hours, std::uint16_t &minutes, long add)
{
    long m = minutes + add;
    long h = hours + m / 60;
    m %= 60;
    hours = static_cast<std::uint16_t>(std::min(h, 65535L));
    minutes = static_cast<std::uint16_t>(m);
}

} // namespace

// The defaults have to be stored before powerCycle(), which loads the working registers from
// mStored. With jitter on, the same seed and the same sequence of calls repeat the same noise.
BallastModel::BallastModel(const ModelConfig &config)
    : mRandom(config.seed)
    , mJitter(config.jitter)
    , mLine(config.line)
{
    storeDefaults(config);
    setTypeName(config.typeName);
    setFirmware(config.firmware);
    powerCycle();
}

// Factory settings: a medium-pressure lamp of 450 W, start after power-up at full level.
void BallastModel::storeDefaults(const ModelConfig &config)
{
    auto &r = mRegs;
    r[DeviceModbusAddress] = config.line.address;
    r[DeviceModbusBaudRate] = codeFromBaud(config.line.baud).value_or(3);
    r[DeviceModbusParity] = codeFromParity(config.line.parity);
    r[DeviceModbusStopBits] = codeFromStopBits(config.line.stopBits);
    r[NominalLampPower_Wt] = 450;
    r[AfterPowerUpTimeBeforStart_Sec] = 5;
    r[HeatingLamp_Prc] = 100;
    r[HeatingLampTime_Sec] = 60;
    r[HeatingCathodesTime_Sec] = 8;
    r[LampStartMode] = 0;
    r[AfterPowerUpSwitchOnOff] = 1;
    r[AfterPowerUpSetPower_Prc] = 100;
    r[DeviceModbusAutoOffTimeIfDisconnected_Sec] = 0;
    r[LampStabMode] = 0;
    r[NominalLampCurrent_mA] = 4000;
    r[HeatingCathodesCurrent_mA] = 5000;
    r[LeakageFromLampCableProtection_OnOff] = 1;
    r[LeakageInLampCableProtection_OnOff] = 1;
    // Rules marked as settings are the only ones copied to the saved image. mStored is indexed by
    // offset from the first holding register, the same indexing that applyStoredSettings() and
    // advanceSave() use.
    for (const auto &rule : holdingRules())
        if (rule.setting)
            mStored[static_cast<std::size_t>(rule.cell->GetAddress() -
                                             RegisterMap::FirstHoldingRegister)] = r[*rule.cell];
}

void BallastModel::applyStoredSettings()
{
    for (const auto &rule : holdingRules())
        if (rule.setting)
            mRegs[*rule.cell] = mStored[static_cast<std::size_t>(
                rule.cell->GetAddress() - RegisterMap::FirstHoldingRegister)];
}

void BallastModel::powerCycle()
{
    // Has to come first: the switch and level below are taken from the AfterPowerUp registers,
    // which must already hold their saved values and not unsaved edits.
    applyStoredSettings();
    mRegs[OnLineSwitchOnOff] = mRegs[AfterPowerUpSwitchOnOff] != 0 ? 1 : 0;
    mRegs[OnLineSetPower_Prc] = mRegs[AfterPowerUpSetPower_Prc];
    mRegs[InputServiceLogin] = 0;
    mRegs[CommandSaveSetting] = 0;
    mRegs[CommandResetLampResource] = 0;
    mRegs[CommandResetMaxPoints] = 0;
    // A save still running is dropped whole. mStored is written only when a save completes, so the
    // previous settings stay intact.
    mSaving = false;
    mChangedWhileSaving = false;
    mSilentSeconds = 0;
    mCommsLost = false;
    mOverheated = false;
    mLeakageFound = false;
    mSequence.powerUp();
    // A step of zero seconds fills the measured registers without moving the thermal model on in
    // time, so a read before the first advance() already finds current values.
    measure(0);
    updateFlags();
}

ServiceLevel BallastModel::serviceLevel() const
{
    return serviceLevelFromLogin(mRegs[InputServiceLogin]);
}

// ---------------------------------------------------------------- the line

std::optional<ModbusException> BallastModel::read(int firstRegister, int count,
                                                  std::vector<std::uint16_t> &out) const
{
    const auto values = mRegs.range(firstRegister, count);
    if (values.empty())
        return ModbusException::IllegalDataAddress;
    out.assign(values.begin(), values.end());
    return std::nullopt;
}

std::optional<ModbusException> BallastModel::write(int registerNumber, std::uint16_t value)
{
    // The access level comes from the login register at the moment of the write, so a login
    // written earlier governs the writes after it until that register changes or the power is
    // cycled.
    const WriteDecision d = decideHoldingWrite(registerNumber, value, serviceLevel());
    if (d.refusal)
        return d.refusal;
    const HoldingRule &rule = *d.rule;
    switch (rule.values) {
    case HoldingRule::Values::Save:
        startSave();
        return std::nullopt;
    case HoldingRule::Values::Command:
        executeCommand(*rule.cell);
        return std::nullopt;
    default:
        break;
    }
    std::uint16_t &reg = mRegs[*rule.cell];
    // Compared before the register is overwritten. Writing the value already held leaves the
    // settings counted as saved, and it is d.stored, not the raw value, that is compared and kept.
    const bool changed = reg != d.stored;
    reg = d.stored;
    if (rule.setting && changed)
        markUnsaved();
    return std::nullopt;
}

void BallastModel::executeCommand(const VexoDataClass &cell)
{
    if (cell.GetAddress() == CommandResetLampResource.GetAddress()) {
        mRegs[LampResource_Hours] = 0;
        mRegs[LampResource_Minutes] = 0;
        // The part-minute goes too. With 50 s left over, the cleared counter would otherwise show
        // its first minute after only 10 s of light.
        mLampSeconds = 0;
    } else if (cell.GetAddress() == CommandResetMaxPoints.GetAddress()) {
        // With the marks at zero, the next updateMarks() takes the present voltage and any
        // temperature above zero as new maxima, stamped with the current operating time.
        for (const auto *c :
             {&MaxTemperaturePoint_Deg, &MaxTemperaturePoint_Hours, &MaxTemperaturePoint_Minutes,
              &MaxVoltagePoint_V, &MaxVoltagePoint_Hours, &MaxVoltagePoint_Minutes})
            mRegs[*c] = 0;
    }
    // Done at once, so the register reads 0 again.
    mRegs[cell] = 0;
}

// While a save runs, CommandSaveSetting holds the save code, so the change is only remembered;
// advanceSave() turns it into 1 when the save succeeds.
void BallastModel::markUnsaved()
{
    if (mSaving)
        mChangedWhileSaving = true;
    else
        mRegs[CommandSaveSetting] = 1;
}

// Copies the whole holding block at once, so writes arriving during the save do not slip into it.
// A second save request restarts the time with a new copy, which already holds the earlier
// changes; hence the cleared flag.
void BallastModel::startSave()
{
    for (int i = 0; i < RegisterFile::HoldingCount; ++i)
        mSaveSnapshot[static_cast<std::size_t>(i)] =
            *mRegs.find(RegisterMap::FirstHoldingRegister + i);
    mSaving = true;
    mSaveLeft = SaveSeconds;
    mChangedWhileSaving = false;
    mRegs[CommandSaveSetting] = AccessCodes::Save;
}

void BallastModel::advanceSave(double seconds)
{
    if (!mSaving)
        return;
    // The save ends on the first step that uses up the time: with SaveSeconds at 1.0 and steps of
    // 0.4 s, that is the third. The surplus 0.2 s is not carried anywhere.
    mSaveLeft -= seconds;
    if (mSaveLeft > 0)
        return;
    mSaving = false;
    // The failure is used up by one save. It returns before mStored or mLine is touched, so both
    // the saved settings and the line stay as they were.
    if (mFailNextSave) {
        mFailNextSave = false;
        mRegs[CommandSaveSetting] = 0xFFFF;
        return;
    }
    for (const auto &rule : holdingRules()) {
        const auto i =
            static_cast<std::size_t>(rule.cell->GetAddress() - RegisterMap::FirstHoldingRegister);
        if (rule.setting)
            mStored[i] = mSaveSnapshot[i];
    }
    mRegs[CommandSaveSetting] = mChangedWhileSaving ? 1 : 0;

    // The line follows the saved settings; a code the console planted out of range keeps the
    // setting in use.
    auto saved = [&](const VexoDataClass &cell) {
        return mSaveSnapshot[static_cast<std::size_t>(cell.GetAddress() -
                                                      RegisterMap::FirstHoldingRegister)];
    };
    // Starts from the line in use, so each field can fall back by itself: a bad baud code keeps
    // the old rate while a valid new address still takes effect.
    SlaveLine next = mLine;
    const std::uint16_t address = saved(DeviceModbusAddress);
    if (address >= MinSlaveAddress && address <= MaxSlaveAddress)
        next.address = static_cast<std::uint8_t>(address);
    next.baud = baudFromCode(saved(DeviceModbusBaudRate)).value_or(next.baud);
    next.parity = parityFromCode(saved(DeviceModbusParity)).value_or(next.parity);
    next.stopBits = stopBitsFromCode(saved(DeviceModbusStopBits)).value_or(next.stopBits);
    if (!(next == mLine)) {
        mLine = next;
        mLineChanged = true;
    }
}

bool BallastModel::takeLineChange()
{
    return std::exchange(mLineChanged, false);
}

// Clears the lost-connection state but does not switch the lamp back on; OnLineSwitchOnOff stays 0
// until something writes it.
void BallastModel::noteValidRequest()
{
    mSilentSeconds = 0;
    mCommsLost = false;
}

void BallastModel::noteBrokenFrame()
{
    std::uint16_t &count = mRegs[UartErrors_Pcs];
    // Stops at 65535, since wrapping to 0 would make a long run of errors look like none.
    if (count < 0xFFFF)
        ++count;
}

// ---------------------------------------------------------------- time

void BallastModel::advance(double seconds)
{
    // Written as a negation so that NaN is refused along with negative time; a NaN would otherwise
    // stick in the accumulated seconds.
    if (!(seconds >= 0))
        return;
    // The order matters. Operating time goes first because marks are stamped with it, and auto-off
    // precedes the sequence so that its switch-off acts in the same step. The sequence works on
    // the previous step's voltage and overheat state; protections, marks and flags then use the
    // new measurements.
    countTime(seconds, mBallastSeconds, VexoResource_Hours, VexoResource_Minutes);
    advanceAutoOff(seconds);
    advanceSave(seconds);
    advanceSequence(seconds);
    measure(seconds);
    updateProtections();
    updateMarks();
    updateFlags();
}

void BallastModel::countTime(double seconds, double &fraction, const VexoDataClass &hours,
                             const VexoDataClass &minutes)
{
    // Carries the part-minute between steps: 59.5 s plus a step of 1 s adds one minute and leaves
    // 0.5 s, so short steps lose no time.
    fraction += seconds;
    const long whole = static_cast<long>(fraction / 60);
    fraction -= 60.0 * static_cast<double>(whole);
    if (whole > 0)
        addMinutes(mRegs[hours], mRegs[minutes], whole);
}

void BallastModel::advanceAutoOff(double seconds)
{
    mSilentSeconds += seconds;
    const int limit = mRegs[DeviceModbusAutoOffTimeIfDisconnected_Sec];
    // Limits below 30 s, not just 0, disable the auto-off. mCommsLost makes it fire once per
    // silence, so a console that switches the lamp on again is not overruled at each step.
    if (limit < AutoOffMin || mCommsLost || mSilentSeconds < limit)
        return;
    mCommsLost = true;
    mRegs[OnLineSwitchOnOff] = 0;
}

void BallastModel::advanceSequence(double seconds)
{
    SequenceInputs in;
    in.switchedOn = mRegs[OnLineSwitchOnOff] != 0;
    // Read from the register, not from the model, so a pinned voltage reaches the sequence. Both
    // ends of the range count as good: 180 V and 265 V pass, 179 V does not.
    const int volts = mRegs[ACVoltage_V];
    in.mainsOk = volts >= MainsMinV && volts <= MainsMaxV;
    in.overheated = mOverheated;
    in.leakageFromProtection = mRegs[LeakageFromLampCableProtection_OnOff] != 0;
    in.leakageInProtection = mRegs[LeakageInLampCableProtection_OnOff] != 0;
    in.leakageFromPresent = mLeakageFromPresent;
    in.leakageInPresent = mLeakageInPresent;
    in.pauseSeconds = mRegs[AfterPowerUpTimeBeforStart_Sec];
    in.heatingSeconds = mRegs[HeatingCathodesTime_Sec];
    in.startMode = mRegs[LampStartMode];
    in.lampIgnites = mLamp.ignites;

    const SequenceEvents ev = mSequence.advance(seconds, in);
    countTime(ev.litSeconds, mLampSeconds, LampResource_Hours, LampResource_Minutes);
    if (ev.switchOff)
        mRegs[OnLineSwitchOnOff] = 0;
    for (int i = 0; i < ev.ignitions; ++i)
        if (mRegs[StartLampCounter_Pcs] < 0xFFFF)
            ++mRegs[StartLampCounter_Pcs];
    // Each new find overwrites the time stamp of its own kind, while both kinds share the one
    // mLeakageFound flag.
    auto markLeakage = [&](const VexoDataClass &hours, const VexoDataClass &minutes) {
        mLeakageFound = true;
        mRegs[hours] = mRegs[VexoResource_Hours];
        mRegs[minutes] = mRegs[VexoResource_Minutes];
    };
    if (ev.leakageFromFound)
        markLeakage(LeakageFromLampCablePoint_Hours, LeakageFromLampCablePoint_Minutes);
    if (ev.leakageInFound)
        markLeakage(LeakageInLampCablePoint_Hours, LeakageInLampCablePoint_Minutes);
}

// The level the stabiliser works to: the heating level for a while after ignition, then the
// operator's set level; never below what holds the discharge.
double BallastModel::levelInUse() const
{
    double level = mRegs[OnLineSetPower_Prc];
    // With 60 s of heating at 100 % and a set level of 70 %, the lamp runs at 100 % until 60 s of
    // discharge and at 70 % from then on. A heating time of 0 skips the phase.
    if (mSequence.lampLit() && mSequence.dischargeSeconds() < mRegs[HeatingLampTime_Sec])
        level = mRegs[HeatingLamp_Prc];
    return std::clamp(level, MinimumStableLevel, 100.0);
}

LampSettings BallastModel::lampSettings() const
{
    LampSettings lamp;
    lamp.nominalPowerW = mRegs[NominalLampPower_Wt];
    lamp.nominalCurrentmA = mRegs[NominalLampCurrent_mA];
    lamp.heatingCurrentmA = mRegs[HeatingCathodesCurrent_mA];
    lamp.currentStabilisation = mRegs[LampStabMode] != 0;
    lamp.wear = mLamp.wornPercent / 100.0;
    return lamp;
}

double BallastModel::noisy(double value, double sigma)
{
    // A normal distribution needs a positive sigma, and sigma is zero when the noise is scaled to
    // a zero reading. Such a reading stays exactly zero.
    if (!mJitter || sigma <= 0)
        return value;
    return value + std::normal_distribution<double>(0, sigma)(mRandom);
}

// Each calibration step trims a reading by 0.2 %.
double BallastModel::calibrated(double value, const VexoDataClass &coefficient) const
{
    // The coefficient is a signed number in an unsigned register: 10 turns 230 V into 234.6 V, and
    // 65526, read as -10, into 225.4 V.
    return value * (1 + 0.002 * static_cast<std::int16_t>(mRegs[coefficient]));
}

void BallastModel::publish(const VexoDataClass &cell, double value)
{
    publishRaw(cell, toRegister(value));
}

void BallastModel::publishRaw(const VexoDataClass &cell, std::uint16_t value)
{
    // The one place where pins take effect: a pinned cell gets its pinned value back and the
    // computed one is dropped.
    const auto pin = mPinned.find(cell.GetAddress());
    mRegs[cell] = pin != mPinned.end() ? pin->second : value;
}

void BallastModel::measure(double seconds)
{
    const LampSettings lamp = lampSettings();
    const BallastState state = mSequence.state();
    const double level = levelInUse();
    const Electrical e = electricalState(state, level, lamp);
    const double inputNominal = nominalInputPowerW(lamp);
    mStabilisationLost = e.stabilisationLost;

    mThermal.advance(seconds, e.drawnPowerW, inputNominal);
    // Holds the thermal model at the pinned temperature, so after a release it moves on from there
    // instead of jumping to a value computed in the background.
    if (const auto pin = mPinned.find(Temperature_Deg.GetAddress()); pin != mPinned.end())
        mThermal.set(static_cast<std::int16_t>(pin->second));

    const double volts = calibrated(noisy(MainsNominalV, 0.6), ACVoltageCalibrateCoefficient);
    const double watts =
        calibrated(noisy(e.drawnPowerW, 0.003 * e.drawnPowerW), ACLoadPowerCalibrateCoefficient);
    const double milliamps = calibrated(noisy(e.lampCurrentmA, 0.003 * e.lampCurrentmA),
                                        LampCurrentCalibrateCoefficient);

    publish(ACVoltage_V, volts);
    publish(LoadACPower_Wt, watts);
    publish(LoadACPower_Prc, inputNominal > 0 ? 100 * watts / inputNominal : 0);
    // Stored as signed 16-bit, so -5 °C becomes 65531; publish() would turn it into 0.
    publishRaw(Temperature_Deg, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                                    std::clamp(std::lround(mThermal.celsius()), -32768L, 32767L))));
    publishRaw(SystemState, static_cast<std::uint16_t>(state));
    // Rounded up, so 0.2 s left still shows 1 and 0 appears only when the pause is over.
    publish(TimeBeforStart_Sec, std::ceil(mSequence.pauseLeft()));
    publish(LampCurrent_mA, milliamps);
    publish(LampCurrent_Prc,
            lamp.nominalCurrentmA > 0 ? 100 * milliamps / lamp.nominalCurrentmA : 0);
    publish(DischargeFrequency_kHz, e.dischargekHz > 0 ? noisy(e.dischargekHz, 0.3) : 0);
    publish(CathodesFrequency_kHz, e.cathodekHz > 0 ? noisy(e.cathodekHz, 0.3) : 0);
    publish(SetupForStab_Prc, mSequence.lampLit() ? level : mRegs[OnLineSetPower_Prc]);
}

void BallastModel::updateProtections()
{
    // Between the two limits the state is kept: 91 °C sets overheating, 85 °C leaves it set and 79
    // °C clears it. This keeps a temperature near one limit from toggling the protection.
    const int celsius = static_cast<std::int16_t>(mRegs[Temperature_Deg]);
    if (celsius > OverheatAboveC)
        mOverheated = true;
    else if (celsius < OverheatClearsBelowC)
        mOverheated = false;
}

void BallastModel::updateMarks()
{
    const int celsius = static_cast<std::int16_t>(mRegs[Temperature_Deg]);
    // Strictly greater, so a repeated peak keeps the time it was first reached. The pinned value
    // is what is compared, so a pinned peak is recorded at the next advance().
    if (celsius > 0 && celsius > mRegs[MaxTemperaturePoint_Deg]) {
        mRegs[MaxTemperaturePoint_Deg] = static_cast<std::uint16_t>(celsius);
        mRegs[MaxTemperaturePoint_Hours] = mRegs[VexoResource_Hours];
        mRegs[MaxTemperaturePoint_Minutes] = mRegs[VexoResource_Minutes];
    }
    if (mRegs[ACVoltage_V] > mRegs[MaxVoltagePoint_V]) {
        mRegs[MaxVoltagePoint_V] = mRegs[ACVoltage_V];
        mRegs[MaxVoltagePoint_Hours] = mRegs[VexoResource_Hours];
        mRegs[MaxVoltagePoint_Minutes] = mRegs[VexoResource_Minutes];
    }
}

void BallastModel::updateFlags()
{
    // Rebuilt from the forced bits on each call, so a current error disappears with its cause. A
    // mains voltage of 150 V sets bits 0 and 2, giving 5.
    std::uint16_t flags = mForcedFlags;
    const int volts = mRegs[ACVoltage_V];
    if (volts < MainsMinV)
        flags |= bit(Flag::MainsLow) | bit(Flag::MainsOutOfRange);
    if (volts > MainsMaxV)
        flags |= bit(Flag::MainsHigh) | bit(Flag::MainsOutOfRange);
    if (mSequence.ignitionFailed())
        flags |= bit(Flag::Ignition);
    if (mLeakageFound)
        flags |= bit(Flag::Leakage);
    if (mStabilisationLost)
        flags |= bit(Flag::LampStabilisation);
    if (mOverheated)
        flags |= bit(Flag::Overheat);
    if (mCommsLost)
        flags |= bit(Flag::ModbusBreak);
    publishRaw(ErrorsFlags, flags);
    // Captures what the register shows, so bits from a pinned ErrorsFlags are captured as well.
    // Bits are only added here.
    mRegs[CaptureErrorsFlags] |= mRegs[ErrorsFlags];
}

// ---------------------------------------------------------------- console

std::optional<std::uint16_t> BallastModel::get(int registerNumber) const
{
    const std::uint16_t *reg = mRegs.find(registerNumber);
    if (!reg)
        return std::nullopt;
    return *reg;
}

bool BallastModel::isMeasured(int registerNumber)
{
    return std::any_of(MeasuredCells.begin(), MeasuredCells.end(),
                       [&](const VexoDataClass *c) { return c->GetAddress() == registerNumber; });
}

bool BallastModel::set(int registerNumber, std::uint16_t value)
{
    std::uint16_t *reg = mRegs.find(registerNumber);
    if (!reg)
        return false;
    *reg = value;
    if (isMeasured(registerNumber)) {
        mPinned[registerNumber] = value;
        // Puts the model at the same temperature, so that the next measure() continues from it.
        // Protections and flags are updated at once, whereas marks wait for advance().
        if (registerNumber == Temperature_Deg.GetAddress())
            mThermal.set(static_cast<std::int16_t>(value));
        updateProtections();
        updateFlags();
    }
    return true;
}

// The register keeps the pinned value until the next measure() or updateFlags() publishes a
// computed one.
bool BallastModel::release(int registerNumber)
{
    return mPinned.erase(registerNumber) > 0;
}

void BallastModel::releaseAll()
{
    mPinned.clear();
}

// Switching off removes only the forced bit: an error with a real cause stays shown, and the
// captured copy stays set.
void BallastModel::forceFlag(int bitNumber, bool on)
{
    if (on)
        mForcedFlags |= bit(bitNumber);
    else
        mForcedFlags &= static_cast<std::uint16_t>(~bit(bitNumber));
    updateFlags();
}

// A bit cleared here returns at the next updateFlags() if its error is still current.
void BallastModel::setCaptured(int bitNumber, bool on)
{
    if (on)
        mRegs[CaptureErrorsFlags] |= bit(bitNumber);
    else
        mRegs[CaptureErrorsFlags] &= static_cast<std::uint16_t>(~bit(bitNumber));
}

void BallastModel::failNextSave()
{
    mFailNextSave = true;
}

void BallastModel::setLeakage(Leakage where, bool present)
{
    (where == Leakage::FromCable ? mLeakageFromPresent : mLeakageInPresent) = present;
    // The found state lasts until both leakages are gone; removing one of two leaves the flag on.
    // Setting a leakage raises no flag by itself, as the sequence has to find it first.
    if (!mLeakageFromPresent && !mLeakageInPresent)
        mLeakageFound = false;
    updateFlags();
}

std::optional<std::string> BallastModel::setTypeName(std::string_view text)
{
    return encodeIdentityText(text, mRegs.identity(RegisterMap::DeviceName));
}

std::optional<std::string> BallastModel::setFirmware(std::string_view text)
{
    return encodeIdentityText(text, mRegs.identity(RegisterMap::SoftVersion));
}

} // namespace Project2::Sim
