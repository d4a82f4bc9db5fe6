# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window while the adapter is pulled out and put back.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

vexo_add_gtest(unplug_window_tests
    SOURCES ui/support/QtGTestMain.cpp ui/unplugWindowTest.cpp
    LIBS vexo_ui_test_support
    LABELS ui reliability
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
