// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BatchBackup.h"

#include "backup/DeviceSettings.h"
#include "backup/SettingsFileWriter.h"

#include <cstdio>
#include <filesystem>

namespace Project2 {

namespace {

// Saves one ballast's settings to a file on each call of the action. The ballast is read first,
// and a failed read ends the call before any file is made. The snapshot, the line and the tool
// name then become a settings file, which is saved under a name built from address, type and date.
// A failed save is told apart from a failed read by its step and by the text in fileError.
std::string fileNamePart(const std::string &text)
{
    std::string out;
    for (const char ch : text) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                           (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
        // Replacement goes char by char, so "VEXO 150/2" becomes "VEXO_150_2" and a multi-byte
        // UTF-8 letter gives one underscore per byte.
        out += plain ? ch : '_';
    }
    return out.empty() ? "unknown" : out.substr(0, 40);
}

BallastResult backUp(Bus &bus, const BackupTarget &target, int address, const std::stop_token &stop)
{
    BallastResult r;
    const Backup::DeviceSnapshot snapshot =
        Backup::ReadDeviceSnapshot(BallastReader(bus, address), stop);
    r.deviceType = snapshot.deviceType;
    if (!snapshot.outcome.done()) {
        r.failAt(BallastResult::Step::Read, snapshot.outcome);
        return r;
    }
    Endpoint line = target.line;
    // The target serves every call of the action, so the address goes into a copy of its line.
    line.address = address;
    Backup::SettingsFile file = Backup::MakeSettingsFile(snapshot, line, target.toolName);
    if (const auto name = target.names.find(address); name != target.names.end())
        file.name = name->second;
    r.path = (std::filesystem::path(target.folder) /
              BackupFileName(address, snapshot.deviceType, target.date))
                 .string();
    r.settings = file.values.size();
    r.fileError = Backup::SaveSettingsFile(file, r.path);
    r.outcome = r.fileError.empty() ? BallastResult::Outcome::Done : BallastResult::Outcome::Failed;
    r.step = r.fileError.empty() ? BallastResult::Step::None : BallastResult::Step::WriteFile;
    return r;
}

} // namespace

std::string BackupFileName(int address, const std::string &deviceType, const std::string &date)
{
    char number[8];
    std::snprintf(number, sizeof number, "%03d", address);
    const std::string day = date.empty() ? Backup::UtcNowText().substr(0, 10) : date;
    return std::string(number) + "_" + fileNamePart(deviceType) + "_" + day + ".vexo.json";
}

BatchJob::Action BackupAction(Bus &bus, BackupTarget target)
{
    // The bus is captured by reference and must outlive the action; the target is owned by it.
    return [&bus, target = std::move(target)](int address, const std::stop_token &stop) {
        return backUp(bus, target, address, stop);
    };
}

} // namespace Project2
