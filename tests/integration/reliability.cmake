# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes under random line faults: none lost, none out of order.
vexo_add_gtest(reliability_writes_tests
    SOURCES integration/reliabilityWritesTest.cpp
    LABELS integration link reliability
    NEEDS_SIM TIMEOUT 120)
# Overflow-shaped requests against the running simulator (run it under ASan to see a crash).
vexo_add_gtest(reliability_sim_hardening_tests
    SOURCES integration/reliabilitySimHardeningTest.cpp
    LABELS integration sim reliability
    NEEDS_SIM TIMEOUT 60)
