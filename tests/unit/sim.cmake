# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(sim_model_tests SOURCES unit/simModelTest.cpp LIBS vexo_sim_core LABELS unit sim)
vexo_add_gtest(sim_slave_tests SOURCES unit/simSlaveTest.cpp unit/simOptionsTest.cpp
               unit/simBallastLineTest.cpp
               LIBS vexo_sim_core LABELS unit sim)
