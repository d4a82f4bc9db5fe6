# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The monitoring areas of the window against the simulator: values, state, flags, marks, the
# register lists with their highlighting, and the looks of a lost link and a closed port.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

if(TARGET vexo_ui_test_support)
    vexo_add_gtest(monitoring_tests
        SOURCES ui/support/QtGTestMain.cpp ui/monitoringTest.cpp
        LIBS vexo_ui_test_support
        LABELS ui
        ENV QT_QPA_PLATFORM=offscreen
        TIMEOUT 180
        NEEDS_SIM)
endif()
