# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(finder_planner_tests SOURCES unit/finderPlannerTest.cpp LABELS unit)
