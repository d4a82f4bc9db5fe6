// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LineOpener.h"
#include "link/NetworkAddress.h"

#include <QString>

namespace Project2 {

// The error box of a failed connect says only that the port may be busy; its details tell the
// service engineer what the system actually answered and what to do about it. `failure` is why
// the line did not open, `technical` the link's own message. A gateway that cannot be reached,
// one that refuses the connection and a host name that is unknown are told apart.
QString ConnectFailureDetail(LineOpenFailure failure, const QString &technical);

// Why a typed gateway address cannot be used, with how it is written.
QString AddressProblemText(const QString &typed, ParsedNetworkAddress::Problem problem);

} // namespace Project2
