# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Online control (on/off, level, read-only bars) through the window against the simulator.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)

vexo_add_gtest(online_tests
    SOURCES ui/onlineTest.cpp
    LIBS vexo_control_fixture
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
