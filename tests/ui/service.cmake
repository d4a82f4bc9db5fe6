# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Service mode: its rules alone, and through the window against the simulator.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)

vexo_add_gtest(service_tests
    SOURCES ui/serviceModeTest.cpp ui/serviceWindowTest.cpp
    LIBS vexo_control_fixture
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
# The tests need the password in the clear; the program itself only holds its salted hash.
target_compile_definitions(service_tests PRIVATE
    VEXO_TEST_PASSWORD="${VEXO_SUPER_SERVICE_PASSWORD}")
