// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/VexoModbusClass.h"

#include <cstdint>
#include <string>

namespace Project2::Backup {

// Whether an address is free on the link's line, before a ballast is moved there: one read at
// that address, at the line's present settings, that must go unanswered. Only silence counts as
// free; an answer, an exception, or a reply that cannot be read means something is there, and a
// line that fails otherwise cannot tell.
struct AddressCheck
{
    enum class Verdict { Free, Taken, Unknown };
    Verdict verdict = Verdict::Unknown;
    std::string detail; // what answered, or why the line could not tell

    bool free() const { return verdict == Verdict::Free; }
};

// Under the bus lock, so that the exchange thread's requests keep going to their own ballast;
// costs a full reply timeout (and the link's retries) when the address is free.
AddressCheck CheckAddressFree(VexoModbusClass &link, std::uint16_t address);

} // namespace Project2::Backup
