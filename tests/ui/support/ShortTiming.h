// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The form's pace in the behaviour tests. They check the order of things (a refresh shows the
// pass it is handed, a write waits for a good line, the save's reconnection follows the ballast),
// never how long a period is, so the periods are shortened: a test that waited for a few refreshes
// of 500 ms waits for a few of 50 ms. A test that is about a period itself, or about the user's
// real pace, builds the window with the defaults (`FormTiming{}`) and says so.
#include "ui/MyForm.h"

#include <chrono>

namespace Project2::Test {

inline FormTiming shortFormTiming()
{
    using namespace std::chrono_literals;
    FormTiming timing;
    timing.display = 50ms;
    // The simulator takes a second of its clock to save and only then follows its new line
    // settings: the save's reconnection must still wait that out, as it does for a ballast.
    timing.switchOver = 1500ms;
    timing.reopenPause = 100ms;
    timing.passPause = 20ms;
    return timing;
}

} // namespace Project2::Test
