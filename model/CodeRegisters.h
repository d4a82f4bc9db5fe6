// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The login and command registers (40014…40017) carry the access codes. Whatever the tool writes
// for others to read (event logs, recordings, saved line captures) names what a value means
// instead of the value; the live line view and `vexo-cli -v` show the real bytes with the same
// words beside them. This is the one place where a value of those registers is decoded.
namespace Project2::CodeRegisters {

enum class Meaning : std::uint8_t {
    LoginNone,         // 0: no service level (also: leave service mode)
    LoginService,      // the service code
    LoginSuperService, // the super-service code
    LoginWrong,        // any other value: a code the ballast does not take
    Saved,             // save register 0: saved, or no command
    Unsaved,           // save register 1: changes not yet saved
    SaveFailed,        // save register 0xFFFF
    Save,              // the save code: the command, and the ballast saving
    ResetLampResource, // the lamp operating-time reset code
    ResetMaxPoints,    // the maximum-marks reset code
    CommandNone,       // a reset register at 0
    CommandWrong,      // any other value in a command register
};

inline constexpr std::uint16_t FirstRegister = 40014;
inline constexpr std::uint16_t LastRegister = 40017;

constexpr bool isCodeRegister(std::uint16_t holdingRegister)
{
    return holdingRegister >= FirstRegister && holdingRegister <= LastRegister;
}

// What `value` means in holding register `holdingRegister` (40001-based); nothing for a register
// that carries no code.
std::optional<Meaning> meaning(std::uint16_t holdingRegister, std::uint16_t value);

// The words, in the form's language ("вход: сервисный", "команда: сохранить") and in English for
// the command line ("login: service", "command: save").
std::string_view russian(Meaning meaning);
std::string_view english(Meaning meaning);
// Back from the Russian words, for a window that shows them in another language.
std::optional<Meaning> fromRussian(std::string_view words);

// The service level a login value stands for: 0 none, 1 service, 2 super-service, 3 a wrong code.
// A recording keeps this in place of the login register's value.
int loginLevel(std::uint16_t login);
// The save register's state as a recording keeps it: 0 saved, 1 unsaved, 2 saving (the save
// code), 0xFFFF failed, 3 any other value.
std::uint16_t saveState(std::uint16_t value);

} // namespace Project2::CodeRegisters
