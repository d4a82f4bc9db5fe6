# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The overview's notes on a line: ballast names and the rated lamp life.
vexo_add_gtest(overview_notes_tests
    SOURCES ui/windowTestMain.cpp ui/overviewNotesTest.cpp
    LIBS vexo_ui
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 60)
