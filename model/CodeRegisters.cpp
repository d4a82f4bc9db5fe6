// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/CodeRegisters.h"

#include "model/AccessCodes.h"

#include <array>

namespace Project2::CodeRegisters {

namespace {

struct Words
{
    Meaning meaning;
    std::string_view russian;
    std::string_view english;
};

constexpr std::array<Words, 12> Table{{
    {Meaning::LoginNone, "вход: нет", "login: none"},
    {Meaning::LoginService, "вход: сервисный", "login: service"},
    {Meaning::LoginSuperService, "вход: суперсервисный", "login: super-service"},
    {Meaning::LoginWrong, "вход: неверный код", "login: wrong code"},
    {Meaning::Saved, "сохранено", "saved"},
    {Meaning::Unsaved, "есть несохранённые изменения", "unsaved changes"},
    {Meaning::SaveFailed, "сохранение не удалось", "save failed"},
    {Meaning::Save, "команда: сохранить", "command: save"},
    {Meaning::ResetLampResource, "команда: сбросить ресурс лампы",
     "command: reset lamp operating time"},
    {Meaning::ResetMaxPoints, "команда: сбросить максимумы", "command: reset maximum marks"},
    {Meaning::CommandNone, "команда: нет", "command: none"},
    {Meaning::CommandWrong, "команда: неверный код", "command: wrong code"},
}};

constexpr bool inMeaningOrder()
{
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (static_cast<std::size_t>(Table[i].meaning) != i)
            return false;
    return true;
}
static_assert(inMeaningOrder(), "the table is indexed by the meaning");

const Words &wordsOf(Meaning meaning)
{
    return Table[static_cast<std::size_t>(meaning)];
}

} // namespace

std::optional<Meaning> meaning(std::uint16_t holdingRegister, std::uint16_t value)
{
    switch (holdingRegister) {
    case 40014:
        if (value == 0)
            return Meaning::LoginNone;
        if (value == AccessCodes::Service)
            return Meaning::LoginService;
        if (value == AccessCodes::SuperService)
            return Meaning::LoginSuperService;
        return Meaning::LoginWrong;
    case 40015:
        if (value == 0)
            return Meaning::Saved;
        if (value == 1)
            return Meaning::Unsaved;
        if (value == 0xFFFF)
            return Meaning::SaveFailed;
        if (value == AccessCodes::Save)
            return Meaning::Save;
        return Meaning::CommandWrong;
    case 40016:
    case 40017:
        if (value == 0)
            return Meaning::CommandNone;
        if (holdingRegister == 40016 && value == AccessCodes::ResetLampResource)
            return Meaning::ResetLampResource;
        if (holdingRegister == 40017 && value == AccessCodes::ResetMaxPoints)
            return Meaning::ResetMaxPoints;
        return Meaning::CommandWrong;
    default:
        return std::nullopt;
    }
}

std::string_view russian(Meaning meaning)
{
    return wordsOf(meaning).russian;
}

std::string_view english(Meaning meaning)
{
    return wordsOf(meaning).english;
}

std::optional<Meaning> fromRussian(std::string_view words)
{
    for (const Words &w : Table)
        if (w.russian == words)
            return w.meaning;
    return std::nullopt;
}

int loginLevel(std::uint16_t login)
{
    switch (*meaning(40014, login)) {
    case Meaning::LoginNone:
        return 0;
    case Meaning::LoginService:
        return 1;
    case Meaning::LoginSuperService:
        return 2;
    default:
        return 3;
    }
}

std::uint16_t saveState(std::uint16_t value)
{
    switch (*meaning(40015, value)) {
    case Meaning::Saved:
        return 0;
    case Meaning::Unsaved:
        return 1;
    case Meaning::Save:
        return 2;
    case Meaning::SaveFailed:
        return 0xFFFF;
    default:
        return 3;
    }
}

} // namespace Project2::CodeRegisters
