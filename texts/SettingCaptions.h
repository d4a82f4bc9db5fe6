// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// How the window names and shows each stored setting: the caption of its control in the form
// (with the group it sits in, since "Время прогрева [с]" appears twice) and its value as that
// control shows it.
namespace Project2::SettingCaptions {

QString group(const Backup::StoredSetting &setting);
QString caption(const Backup::StoredSetting &setting);
// The setting on its own, where no group is shown beside it (a batch's report): the caption,
// except for the calibration group's, which name the measured value («Напряж. сети») and read as
// the coefficient they are («Калибровка напряжения сети»).
QString name(const Backup::StoredSetting &setting);
QString value(const Backup::StoredSetting &setting, std::uint16_t raw, const QLocale &locale);

// The stored settings as indices into Backup::Settings(), each of the form's groups together and
// the groups in the order the catalog first names each: how a table of them reads.
std::vector<std::size_t> groupedOrder();

// Words for what the restore and the file reader report.
QString levelName(Backup::Level level);

} // namespace Project2::SettingCaptions
