# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The windows around the form: the finder and the line view, against the simulator.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

vexo_add_gtest(finder_window_tests
    SOURCES ui/support/QtGTestMain.cpp ui/toolsFinderTest.cpp ui/toolsLineViewTest.cpp
    LIBS vexo_ui_test_support
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)

# «Все аппараты на линии» against a simulated plant.
vexo_add_gtest(overview_window_tests
    SOURCES ui/support/QtGTestMain.cpp ui/toolsOverviewTest.cpp ui/trendsBallastsTest.cpp
            ui/toolsOverviewBatchTest.cpp
    LIBS vexo_ui_test_support
    LABELS ui bus
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 180
    NEEDS_SIM)
# The super-service batches need the form at that level, with the password in its box.
target_compile_definitions(overview_window_tests PRIVATE
    VEXO_TEST_PASSWORD="${VEXO_SUPER_SERVICE_PASSWORD}")
