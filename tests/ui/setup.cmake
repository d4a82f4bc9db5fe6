# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Lamp setup editor through the window against the simulator.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)

vexo_add_gtest(setup_window_tests
    SOURCES ui/setupWindowTest.cpp
    LIBS vexo_control_fixture
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 180
    NEEDS_SIM)
