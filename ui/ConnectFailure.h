// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace Project2 {

// The error box of a failed connect says only that the port may be busy; its details tell the
// service engineer what the system actually answered and what to do about it. `systemError` is
// the errno of the failed open (0 when unknown), `technical` the link's own message.
QString ConnectFailureDetail(int systemError, const QString &technical);

} // namespace Project2
