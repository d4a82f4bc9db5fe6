# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the window's end-to-end tests: the window with the simulator on a pty, waits that
# keep the event loop running, a catcher for message boxes. A fragment that uses it includes this
# file first (fragments are read in name order, and a test whose vexo_ library does not exist yet
# is left out); tests add support/QtGTestMain.cpp to their sources for the QApplication.
if(NOT TARGET vexo_ui_test_support AND TARGET vexo_ui)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_library(vexo_ui_test_support STATIC
        ${CMAKE_CURRENT_LIST_DIR}/support/WindowWithSim.h
        ${CMAKE_CURRENT_LIST_DIR}/support/WindowWithSim.cpp
        ${CMAKE_CURRENT_LIST_DIR}/support/SpokenTexts.h
        ${CMAKE_CURRENT_LIST_DIR}/support/SpokenTexts.cpp)
    set_target_properties(vexo_ui_test_support PROPERTIES AUTOMOC ON)
    target_link_libraries(vexo_ui_test_support PUBLIC vexo_ui vexo_test_support Qt6::Test
                                                      GTest::gtest)
    # The fixture starts the simulator itself.
    add_dependencies(vexo_ui_test_support vexo-sim)
endif()
