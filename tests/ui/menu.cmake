# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The menu bar above the form, the About box (from the menu and the form's top-right link), the
# user manual, Qt's own texts in Russian, and the window's language (the menu, --lang, English).
include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)

vexo_add_gtest(menu_tests
    SOURCES ui/support/QtGTestMain.cpp ui/menuTest.cpp ui/qtTranslationTest.cpp
            ui/languageTest.cpp
    LIBS vexo_ui_test_support
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)
