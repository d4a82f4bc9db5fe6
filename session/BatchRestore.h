// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "session/BatchJob.h"

namespace Project2 {

struct RestoreTarget
{
    Backup::SettingsFile file;
    bool save = true; // make the ballast save what was written, so it outlives a power cut
};

// One settings file restored to each ballast in service mode: the settings that differ are
// written one by one and each read back, then saved. The ballast's line settings (address, rate,
// parity, stop bits) are never written: one file serves every ballast of a plant, and each keeps
// its own place on the shared line. The save is the one save sequence, as the form's; but where
// the ballast's own line registers already describe another line than the shared one (an edit
// nobody saved), it is not saved: it would leave the line, or take another's address, and the
// connection cannot follow it while the others stay. A ballast of another type than the file's is
// left alone. The ballast is given back the login it had. A stop is looked at between settings;
// what was written is still read back and the login still given back, but nothing is saved.
BatchJob::Action RestoreAction(Bus &bus, RestoreTarget target);

} // namespace Project2
