# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The trends window against the simulator, its exports, replay and the autosave. The window's
# data and settings directories are the build tree's, not the user's.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

if(TARGET vexo_ui_test_support)
    vexo_add_gtest(trends_tests
        SOURCES ui/support/QtGTestMain.cpp ui/trendsWindowTest.cpp
        LIBS vexo_ui_test_support
        LABELS ui record
        ENV QT_QPA_PLATFORM=offscreen
            XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/trends-home/data
            XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/trends-home/config
        TIMEOUT 180
        NEEDS_SIM)
endif()
