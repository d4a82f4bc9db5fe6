// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <stop_token>

namespace Project2 {

class VexoModbusClass;

// One pass of the exchange cycle: send the cells' pending writes, read what the ballast has, hand
// it to the cells and publish how it went (the link's status and flags, its pass observer).
//
// The stop token is looked at before every request; a request already on the line always runs to
// its end. A stopped pass leaves the link's flags and status as they were at that moment.
enum class PassEnd { Completed, Stopped };

PassEnd RunExchangePass(VexoModbusClass &link, std::stop_token stop = {});

// The pass's steps, in the order RunExchangePass runs them while the link is connected. Public so
// that what happens between two steps can be examined on its own.
namespace ExchangeSteps {

// Lets go of every pending cell of the write list unsent; returns how many there were.
std::size_t DropPendingWrites();
// Sends every pending cell of the write list, in the list's order. False when stopped.
bool SendPendingWrites(VexoModbusClass &link, const std::stop_token &stop);
// Identity texts when not yet read, then both blocks. False when stopped.
bool ReadFromDevice(VexoModbusClass &link, const std::stop_token &stop);
// Hands the block images to the receive list when both blocks were read, sets the status line,
// the error and connection flags, and forgets the identity texts unless the pass ended connected.
void ConcludeConnectedPass(VexoModbusClass &link);

} // namespace ExchangeSteps

} // namespace Project2
