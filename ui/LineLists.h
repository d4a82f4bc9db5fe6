// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QComboBox;

namespace Project2 {

// Fills a group's rate, stop-bit and parity lists from the line codes, item i for code i, and
// leaves them without a selection. The connection panel and the ballast's own Modbus settings
// use the same lists, so a connection can take over what the ballast was set to.
void fillLineLists(QComboBox *rates, QComboBox *stopBits, QComboBox *parities);

} // namespace Project2
