// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "session/BatchJob.h"

namespace Project2 {

// Every ballast compared with one settings file: Done when it holds what the file holds,
// Differs with the settings that differ, OtherType when it is another type than the file's (then
// nothing is compared: the same register may mean something else). A ballast's own address is
// no difference: a line's ballasts never share one.
BatchJob::Action CompareAction(Bus &bus, Backup::SettingsFile file);

} // namespace Project2
