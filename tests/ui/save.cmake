# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Saving with the reconnection, resets and calibration through the window against the simulator.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)

vexo_add_gtest(save_tests
    SOURCES ui/saveTest.cpp ui/saveCalibrationTest.cpp
    LIBS vexo_control_fixture
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
# Super-service needs the password typed in; the program itself only holds its salted hash.
target_compile_definitions(save_tests PRIVATE
    VEXO_TEST_PASSWORD="${VEXO_SUPER_SERVICE_PASSWORD}")
