# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The ballast's own Modbus settings through the window against the simulator.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)

vexo_add_gtest(devsettings_tests
    SOURCES ui/devsettingsTest.cpp
    LIBS vexo_control_fixture
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
