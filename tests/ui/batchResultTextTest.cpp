// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of a batch's rows for the settings it compares and writes: every setting named so
// that it reads without its group, and every skip with its true reason. The restore's rows come
// from the batch's own plan (one file for many ballasts), not from a hand-made list.
#include "ui/tools/BatchResultText.h"
#include "backup/RestorePlan.h"
#include "session/BatchJob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Project2 {
namespace {

using testing::HasSubstr;
using testing::Not;
using Kind = BatchResultText::Kind;

// Turns pairs of file and ballast values into batch results and checks which phrases their
// rendered text holds and which it lacks. A `Line` starts with both sides equal, `differ()` sets
// chosen settings apart, and `compared()` or `restored()` makes the `BallastResult` that the loop
// at the end passes to `BatchResultText::details`. No ballast or simulator takes part. Settings
// are looked up by name and the result is dereferenced at once, so a name used here has to exist
// in the catalogue.
const Backup::StoredSetting &setting(const char *name)
{
    return *Backup::FindSetting(name);
}

// A file and a ballast alike in every setting but the ones a case names.
struct Line
{
    Backup::SettingsFile file;
    Backup::DeviceValues device;

    Line()
    {
        // Both lists are filled in the order of `Settings()`, which lets one index from
        // `SettingIndex` address the same setting in the file and in the ballast.
        for (const Backup::StoredSetting &s : Backup::Settings()) {
            // Register values are unsigned, so a negative minimum is replaced by 0 instead of
            // wrapping: a minimum of -5 would give 0, a minimum of 1 stays 1.
            const auto v = static_cast<std::uint16_t>(s.min < 0 ? 0 : s.min);
            file.values.push_back(v);
            device.push_back(v);
        }
    }
    // The ballast's value comes first, the file's second, in the order the compare text gives
    // them. Returning the object lets a case chain several settings on a temporary, which lives
    // until the enclosing `compared()` or `restored()` call has returned.
    Line &differ(const char *name, std::uint16_t inDevice, std::uint16_t inFile)
    {
        const std::size_t i = Backup::SettingIndex(setting(name));
        device[i] = inDevice;
        file.values[i] = inFile;
        return *this;
    }
};

BallastResult compared(const Line &line)
{
    // The outcome is set without looking at the differences, so a `Line` with no `differ()` call
    // would still be reported as differing, with whatever list `Differences` returns.
    BallastResult r;
    r.outcome = BallastResult::Outcome::Differs;
    r.differences = Backup::Differences(line.file, line.device);
    return r;
}

// What the batch's restore reports once every planned write took.
BallastResult restored(const Line &line, Backup::Level level, Backup::CalibrationPolicy policy)
{
    // The line settings are kept in each case; only the level and the calibration policy vary.
    const Backup::RestorePlan plan = Backup::PlanRestore(line.file, line.device, level,
                                                         Backup::LineSettingsPolicy::Keep, policy);
    BallastResult r;
    r.skipped = plan.skipped;
    // `differences` is not filled here, so the result carries the new values but not the ones they
    // replaced.
    for (const Backup::PlannedWrite &p : plan.writes) {
        Backup::WriteResult &w = r.writes.emplace_back();
        w.setting = p.setting;
        w.value = p.value;
        w.outcome = Backup::WriteResult::Outcome::Took;
    }
    // A single skipped setting is enough to turn Done into Differs, even when the other planned
    // writes took.
    r.outcome = r.skipped.empty() ? BallastResult::Outcome::Done : BallastResult::Outcome::Differs;
    return r;
}

struct Case
{
    const char *what;
    Kind kind;
    // Held as a function so that the plan is computed inside the loop, next to the check that uses
    // it. Each text in `says` must occur in the details and no text in `never` may.
    std::function<BallastResult()> result;
    std::vector<std::string> says;
    std::vector<std::string> never;
};

TEST(BatchWording, CalibrationIsNamedAsCoefficientsAndSkippedForItsTrueReason)
{
    using Backup::CalibrationPolicy;
    using Backup::Level;
    // Coefficients are signed though registers are not: 0xFFFD is 65533, and 65533 - 65536 gives
    // the -3 expected in the text. The searches are case-sensitive, so «Калибровка» and
    // «калибровка» are different phrases in these lists.
    const Case cases[] = {
        {"compare of the mains voltage coefficient",
         Kind::Compare,
         [] { return compared(Line().differ("ACVoltageCalibrateCoefficient", 5, 0)); },
         {"Калибровка напряжения сети: в аппарате 5, в файле 0"},
         {"Напряж. сети"}},
        {"compare of the power coefficient, negative in the file",
         Kind::Compare,
         [] { return compared(Line().differ("ACLoadPowerCalibrateCoefficient", 2, 0xFFFD)); },
         {"Калибровка потребляемой мощности: в аппарате 2, в файле -3"},
         {"Мощн. потр."}},
        {"compare of the lamp current coefficient",
         Kind::Compare,
         [] { return compared(Line().differ("LampCurrentCalibrateCoefficient", 0, 7)); },
         {"Калибровка тока лампы: в аппарате 0, в файле 7"},
         {}},
        {"a setting that is no coefficient keeps its caption",
         Kind::Compare,
         [] { return compared(Line().differ("NominalLampPower_Wt", 400, 450)); },
         {"Номинальная мощность [Вт]: в аппарате 400, в файле 450"},
         {"Калибровка"}},
        // The form was at super-service: the level is no reason, the coefficients are kept.
        {"the batch's restore keeps every coefficient at any level",
         Kind::Restore,
         [] {
             // The power differs too, but at this level it is written, not skipped; its name in
             // `never` checks that the details leave it out.
             return restored(Line()
                                 .differ("ACVoltageCalibrateCoefficient", 5, 0)
                                 .differ("ACLoadPowerCalibrateCoefficient", 1, 0)
                                 .differ("LampCurrentCalibrateCoefficient", 0xFFFF, 0)
                                 .differ("NominalLampPower_Wt", 400, 450),
                             Level::SuperService, CalibrationPolicy::Keep);
         },
         {"Калибровка напряжения сети: пропущено, калибровка у каждого аппарата своя и из "
          "файла не переносится",
          "Калибровка потребляемой мощности: пропущено, калибровка у каждого аппарата своя",
          "Калибровка тока лампы: пропущено, калибровка у каждого аппарата своя"},
         {"уровень", "режиме", "Номинальная мощность"}},
        {"a setting the level may not change names the level",
         Kind::Restore,
         [] {
             return restored(Line().differ("NominalLampPower_Wt", 400, 450), Level::Normal,
                             CalibrationPolicy::Keep);
         },
         {"Номинальная мощность [Вт]: пропущено, изменяется только в сервисном режиме"},
         {"калибровка"}},
        {"a restore that took names the coefficients it wrote",
         Kind::Restore,
         [] {
             BallastResult r = restored(Line().differ("ACVoltageCalibrateCoefficient", 5, 0),
                                        Level::SuperService, CalibrationPolicy::Restore);
             // The old value 5 has to be supplied by hand, because `restored()` records only what
             // was written; «было 5, стало 0» needs both.
             r.differences = {{&setting("ACVoltageCalibrateCoefficient"), 5, 0}};
             return r;
         },
         {"Калибровка напряжения сети: было 5, стало 0"},
         {"пропущено"}},
    };
    for (const Case &c : cases) {
        const std::string details = BatchResultText::details(c.kind, c.result()).toStdString();
        for (const std::string &text : c.says)
            EXPECT_THAT(details, HasSubstr(text)) << c.what;
        for (const std::string &text : c.never)
            EXPECT_THAT(details, Not(HasSubstr(text))) << c.what;
    }
}

} // namespace
} // namespace Project2
