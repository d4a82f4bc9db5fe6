# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The connection panel: port names, the timeout table, connect and disconnect against the
# simulator, the defaults button and the status line.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

vexo_add_gtest(connection_names_tests
    SOURCES ui/connectionNamesTest.cpp
    LIBS vexo_ui
    LABELS ui
    TIMEOUT 30)

vexo_add_gtest(connection_tests
    SOURCES ui/support/QtGTestMain.cpp ui/connectionPanelTest.cpp
    LIBS vexo_ui_test_support
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)

# The window with the ballast behind an Ethernet gateway (the simulator on loopback TCP).
vexo_add_gtest(network_window_tests
    SOURCES ui/support/QtGTestMain.cpp ui/networkWindowTest.cpp
    LIBS vexo_ui_test_support
    LABELS ui network
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)

# One table of line codes that every layer's lists follow, and the status line's words for the
# link's status codes.
if(TARGET vexo_cli)
    vexo_add_gtest(line_vocabulary_tests
        SOURCES ui/support/QtGTestMain.cpp ui/lineVocabularyTest.cpp ui/statusTextTest.cpp
        LIBS vexo_ui_test_support vexo_cli vexo_sim_core
        LABELS ui core
        ENV QT_QPA_PLATFORM=offscreen
        TIMEOUT 60
        NEEDS_SIM)
endif()
