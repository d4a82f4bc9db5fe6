# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# «Файл» → «Отчёт о посещении…» in the real window against the simulator (offscreen), its PDF
# read back with pdftotext.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)
if(TARGET vexo_ui)
    vexo_add_gtest(report_window_tests
        SOURCES ui/support/QtGTestMain.cpp ui/reportWindowTest.cpp
        LIBS vexo_ui_test_support
        LABELS ui report
        ENV QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
        TIMEOUT 180
        NEEDS_SIM)
endif()
