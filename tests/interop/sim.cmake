# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(sim_interop_tests SOURCES interop/simMbpollTest.cpp LABELS interop sim NEEDS_SIM)
