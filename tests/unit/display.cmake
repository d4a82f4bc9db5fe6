# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Texts, colours and register lists of the monitoring display, without a window.
vexo_add_gtest(display_tests
    SOURCES unit/displayFormatTest.cpp unit/displayRegisterDumpTest.cpp
    LIBS vexo_ui
    LABELS unit ui)
