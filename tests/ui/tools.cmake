# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The compare window on its own, against the simulator (offscreen).
if(TARGET vexo_ui)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    vexo_add_gtest(compare_window_tests
        SOURCES ui/compareWindowTest.cpp ui/support/QtGTestMain.cpp
        LIBS vexo_ui Qt6::Test
        LABELS ui backup
        ENV QT_QPA_PLATFORM=offscreen
        TIMEOUT 120
        NEEDS_SIM)
endif()

# The compare window opened from the form, with the form's save and reconnection.
include(${CMAKE_CURRENT_LIST_DIR}/setupFixture.cmake)
vexo_add_gtest(compare_form_tests
    SOURCES ui/compareFormTest.cpp
    LIBS vexo_control_fixture
    LABELS ui backup
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)

# A batch's words for each ballast's result, without a line.
if(TARGET vexo_ui)
    vexo_add_gtest(batch_text_tests
        SOURCES ui/batchResultTextTest.cpp ui/support/QtGTestMain.cpp
        LIBS vexo_ui
        LABELS ui backup
        ENV QT_QPA_PLATFORM=offscreen
        TIMEOUT 60)
endif()
