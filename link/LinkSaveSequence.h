// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/SaveSequence.h"

namespace Project2 {

class VexoModbusClass;

// The save of the link's own ballast (the window's, and vexo-cli's on its one ballast): at the
// link's UnitIdentifier as it is when each request goes out, with the form's extras. The edits
// still pending in the register cells go out first; the save code is the form's register cell,
// so a code put there by a click is taken as sent, and each state read lands there too, so the
// save button's picture follows it; a request that fails sets the link's error flag, and a save
// code that fails reads on the status line as the link's own failed write would.
SaveSequence LinkSaveSequence(VexoModbusClass &link, Endpoint connection,
                              SaveSequence::Reopen reopen, SaveTiming timing = {});

} // namespace Project2
