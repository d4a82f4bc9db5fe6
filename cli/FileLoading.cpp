// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/FileLoading.h"
#include "cli/PrintableText.h"

#include <ostream>

namespace Project2::Cli {

// Loads a settings file with the caller's tolerance for another device type or a newer schema, and
// turns the result into text on err. A refusal becomes one line and an empty return; an accepted
// file is returned after up to two warnings. Paths, problem texts and device types pass through
// PrintableText first, as they may hold control characters.
std::optional<Backup::SettingsFile> LoadForDevice(const std::string &path,
                                                  const std::string &deviceType, bool anyDevice,
                                                  bool newerSchema, std::ostream &err)
{
    Backup::ReadOptions options;
    options.expectedDeviceType = deviceType;
    options.acceptOtherDevice = anyDevice;
    options.acceptNewerSchema = newerSchema;
    const Backup::ReadResult result = Backup::LoadSettingsFile(path, options);
    if (!result) {
        err << "vexo-cli: " << PrintableText(path) << ": "
            << PrintableText(Backup::DescribeProblem(*result.problem));
        using K = Backup::FileProblem::Kind;
        // Only these two kinds get a hint, because they are the ones an option can override.
        if (result.problem->kind == K::OtherDevice)
            err << " (--any-device takes it anyway)";
        if (result.problem->kind == K::NewerSchema)
            err << " (--newer-schema takes it anyway)";
        err << "\n";
        return std::nullopt;
    }
    // An accepted file carries no problem to report, so the type is compared again here; this and
    // the schema warning can both appear.
    if (result.file->deviceType != deviceType)
        err << "vexo-cli: warning: " << PrintableText(path) << " is from a \""
            << PrintableText(result.file->deviceType) << "\", the ballast is a \""
            << PrintableText(deviceType) << "\"\n";
    if (result.file->schema > Backup::SchemaVersion)
        err << "vexo-cli: warning: " << PrintableText(path) << " has the newer schema "
            << result.file->schema << "; keys this program does not know were passed over\n";
    return result.file;
}

} // namespace Project2::Cli
