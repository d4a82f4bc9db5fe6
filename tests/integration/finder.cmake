# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(finder_line_tests SOURCES integration/finderLineTest.cpp LABELS integration
               LIBS vexo_sim_core NEEDS_SIM TIMEOUT 180)
