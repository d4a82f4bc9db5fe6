// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "texts/DisplayFormat.h"
#include "ui/ServiceMode.h"

namespace Project2 {

class VexoDataClass;
class VexoModbusClass;

// What one refresh pass shows: the link's condition and the service mode, read once at its start
// and handed to every display step, so that the areas of one pass never disagree when the
// exchange thread changes the link meanwhile. The next pass shows the change.
struct RefreshPass
{
    DisplayFormat::LinkCondition link = DisplayFormat::LinkCondition::PortClosed;
    ServiceMode::Level mode = ServiceMode::Level::Normal;

    // `reconnecting`: the port is closed only because the session waits to open it again (its
    // adapter or gateway went away); the form then shows a lost link, not one never made.
    static RefreshPass take(const VexoModbusClass &link, const VexoDataClass &serviceLogin,
                            bool reconnecting = false);

    bool portOpen() const { return link != DisplayFormat::LinkCondition::PortClosed; }
    bool linkGood() const { return link == DisplayFormat::LinkCondition::LinkGood; }
    bool service() const { return mode != ServiceMode::Level::Normal; }
    bool superService() const { return mode == ServiceMode::Level::SuperService; }
};

} // namespace Project2
