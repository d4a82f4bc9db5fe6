// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/CodeRegisters.h"
#include "record/Event.h"

#include <QString>

namespace Project2::Trends {

// One line of the event log, without its time: "Состояние: Прогрев электродов лампы",
// "Флаг OVERHEAT установлен", "Запись 40002: 80 → 100".
QString eventText(const Record::Event &event);

// "вход: сервисный", "команда: сохранить", … in the window's language.
QString codeMeaningText(CodeRegisters::Meaning meaning);

// "04:05:06.123", local time.
QString clockText(std::int64_t wallMs);

} // namespace Project2::Trends
