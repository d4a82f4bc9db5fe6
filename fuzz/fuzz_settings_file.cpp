// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file reader: any bytes give either a file or a problem, never both or neither;
// a file that was read has one value per setting and, written again, reads back the same.
#include "FuzzInput.h"
#include "backup/SettingsCatalog.h"
#include "backup/SettingsFileReader.h"
#include "backup/SettingsFileWriter.h"

#include <cstdlib>
#include <string_view>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input in(data, size);
    const std::uint8_t flags = in.byte();
    Backup::ReadOptions options;
    options.expectedDeviceType = (flags & 1) ? "VEXO-800" : "";
    options.acceptOtherDevice = flags & 2;
    options.acceptNewerSchema = flags & 4;
    const auto rest = in.rest();
    const std::string_view text(reinterpret_cast<const char *>(rest.data()), rest.size());

    const Backup::ReadResult result = Backup::ReadSettingsFile(text, options);
    require(result.file.has_value() != result.problem.has_value());
    if (result.problem) {
        require(!Backup::DescribeProblem(*result.problem).empty());
        return 0;
    }
    require(result.file->values.size() == Backup::Settings().size());
    const Backup::ReadResult again =
        Backup::ReadSettingsFile(Backup::WriteSettingsFile(*result.file), options);
    require(again && again.file->values == result.file->values);
    return 0;
}
