# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window while a save is on the line: alive through the reconnection pause without letting a
# second save or a connect in, and the deferred save as a refresh step of its own.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)

vexo_add_gtest(save_busy_tests
    SOURCES ui/saveBusyTest.cpp
    LIBS vexo_control_fixture
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
