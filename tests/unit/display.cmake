# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Texts and colours of the monitoring display and the line's words, as the window and the report
# share them: texts/ alone, without widgets.
vexo_add_gtest(display_texts_tests
    SOURCES unit/displayFormatTest.cpp unit/displayLineWordsTest.cpp
    LIBS vexo_texts
    LABELS unit ui)

# The window's register lists.
vexo_add_gtest(display_tests
    SOURCES unit/displayRegisterDumpTest.cpp
    LIBS vexo_ui
    LABELS unit ui)
