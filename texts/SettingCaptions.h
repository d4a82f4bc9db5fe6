// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"

#include <QLocale>
#include <QString>

#include <cstdint>

// How the window names and shows each stored setting: the caption of its control in the form
// (with the group it sits in, since "Время прогрева [с]" appears twice) and its value as that
// control shows it.
namespace Project2::SettingCaptions {

QString group(const Backup::StoredSetting &setting);
QString caption(const Backup::StoredSetting &setting);
QString value(const Backup::StoredSetting &setting, std::uint16_t raw, const QLocale &locale);

// Words for what the restore and the file reader report.
QString levelName(Backup::Level level);

} // namespace Project2::SettingCaptions
