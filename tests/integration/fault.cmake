# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Line faults on every request of the tool, against the simulator with real wire times.
vexo_add_gtest(fault_matrix_tests
    SOURCES integration/faultMatrixTest.cpp
    LABELS integration link reliability
    NEEDS_SIM TIMEOUT 60)
