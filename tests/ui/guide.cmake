# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The user's guide (F1) in both languages: a section and a picture in that language for every
# window the menus open, the pictures never wider than the guide's text; and the pictures
# themselves, each window as the menus open it against a simulated reactor. Remade with
#   VEXO_SCREENSHOT_DIR=$PWD/docs/guide ctest --test-dir build -R guide_tests
# which writes docs/guide/ru/*.png and docs/guide/en/*.png.
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)
if(TARGET vexo_ui)
    vexo_add_gtest(guide_tests
        SOURCES ui/support/QtGTestMain.cpp ui/guideTest.cpp ui/guidePicturesTest.cpp
        LIBS vexo_ui_test_support
        LABELS ui
        ENV QT_QPA_PLATFORM=offscreen
        TIMEOUT 300
        NEEDS_SIM)
endif()
