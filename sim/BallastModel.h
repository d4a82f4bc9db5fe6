// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ModbusExceptions.h"
#include "model/ServiceLevel.h"
#include "sim/LampPhysics.h"
#include "sim/LampSequence.h"
#include "sim/RegisterFile.h"
#include "sim/SlaveLine.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Project2::Sim {

struct ModelConfig
{
    SlaveLine line;
    std::uint32_t seed = 1;
    bool jitter = true; // measurement noise
    std::string typeName;
    std::string firmware;
};

// The lamp on the ballast's output, as a trainer or a test makes it fail.
struct LampCondition
{
    bool ignites = true;
    int wornPercent = 0; // 0: a new lamp; over 60 the ballast cannot hold its set-point
    bool operator==(const LampCondition &) const = default;
};

// The ballast behind the registers: its lamp sequence, measurements, counters, marks, error
// flags, service login, settings with their save, and its own line settings.
//
// Time is whatever the caller passes to advance(); the simulator's loop passes wall time
// multiplied by its speed factor, the unit tests pass exact steps.
class BallastModel
{
public:
    explicit BallastModel(const ModelConfig &config);

    // ---- As seen from the line ----
    // Registers [first, first + count) by register number (30001... or 40001...); refused with
    // "illegal data address" when any of them lies outside the map. Each returns the exception
    // the ballast answers instead of carrying the request out, nothing when it carries it out.
    std::optional<ModbusException> read(int firstRegister, int count,
                                        std::vector<std::uint16_t> &out) const;
    std::optional<ModbusException> write(int registerNumber, std::uint16_t value);
    // A request for this ballast with a good CRC: keeps the auto-off from firing.
    void noteValidRequest();
    // A frame that failed its CRC or was cut short: counted in the UART error register.
    void noteBrokenFrame();
    const SlaveLine &line() const { return mLine; }
    // True once after a save applied line settings that differ from those in use.
    bool takeLineChange();

    void advance(double seconds);

    // ---- From the console: the ballast's inside, without access checks ----
    std::optional<std::uint16_t> get(int registerNumber) const;
    // A measured register is pinned to the value until released (its logic sees the pinned
    // value: a pinned mains voltage of 150 V is a mains fault); any other register just takes
    // the value, and counters count on from it. False outside the map.
    bool set(int registerNumber, std::uint16_t value);
    bool release(int registerNumber); // false when the register was not pinned
    void releaseAll();
    static bool isMeasured(int registerNumber);

    void forceFlag(int bit, bool on);   // shown as a current error until switched off
    void setCaptured(int bit, bool on); // captured errors stay until cleared here
    void failNextSave();
    enum class Leakage { FromCable, InCable };
    void setLeakage(Leakage where, bool present); // found by the next matching check
    std::optional<std::string> setTypeName(std::string_view text); // error message, if any
    std::optional<std::string> setFirmware(std::string_view text);
    void setJitter(bool on) { mJitter = on; }
    void setLamp(const LampCondition &lamp) { mLamp = lamp; }
    const LampCondition &lamp() const { return mLamp; }
    // Mains off and on again: unsaved settings are lost, the login ends, the start after
    // power-up follows the stored settings. Counters and marks survive.
    void powerCycle();

    ServiceLevel serviceLevel() const;
    BallastState sequenceState() const { return mSequence.state(); }

    // Auto-off limits (seconds); 0 switches it off.
    static constexpr int AutoOffMin = 30;
    static constexpr int AutoOffMax = 512;
    static constexpr double SaveSeconds = 1.0;
    static constexpr int OverheatAboveC = 90;
    static constexpr int OverheatClearsBelowC = 80;
    static constexpr int MainsMinV = 180;
    static constexpr int MainsMaxV = 265;
    static constexpr double MainsNominalV = 230;

private:
    void storeDefaults(const ModelConfig &config);
    void applyStoredSettings();
    void executeCommand(const VexoDataClass &cell);
    void startSave();
    void advanceSave(double seconds);
    void countTime(double seconds, double &fraction, const VexoDataClass &hours,
                   const VexoDataClass &minutes);
    void advanceAutoOff(double seconds);
    void advanceSequence(double seconds);
    void measure(double seconds);
    void updateProtections();
    void updateMarks();
    void updateFlags();
    void markUnsaved();
    double levelInUse() const;
    LampSettings lampSettings() const;
    double noisy(double value, double sigma);
    double calibrated(double value, const VexoDataClass &coefficient) const;
    void publish(const VexoDataClass &cell, double value);
    void publishRaw(const VexoDataClass &cell, std::uint16_t value);

    RegisterFile mRegs;
    std::array<std::uint16_t, RegisterFile::HoldingCount> mStored{}; // last saved settings
    LampSequence mSequence;
    ThermalModel mThermal;
    std::map<int, std::uint16_t> mPinned;
    std::mt19937 mRandom;
    bool mJitter = true;

    SlaveLine mLine;
    bool mLineChanged = false;

    bool mSaving = false;
    double mSaveLeft = 0;
    bool mFailNextSave = false;
    bool mChangedWhileSaving = false;
    std::array<std::uint16_t, RegisterFile::HoldingCount> mSaveSnapshot{};

    double mBallastSeconds = 0; // below one minute, for the operating-time registers
    double mLampSeconds = 0;
    double mSilentSeconds = 0; // since the last valid request
    bool mCommsLost = false;
    bool mOverheated = false;
    bool mLeakageFromPresent = false;
    bool mLeakageInPresent = false;
    bool mLeakageFound = false;
    bool mStabilisationLost = false;
    LampCondition mLamp;
    std::uint16_t mForcedFlags = 0;
};

} // namespace Project2::Sim
