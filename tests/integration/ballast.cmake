# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One ballast on a bus against the simulator: reads, identity, login, write read back, resets.
vexo_add_gtest(ballast_on_bus_tests
    SOURCES integration/ballastOnBusTest.cpp
    LABELS integration link
    NEEDS_SIM TIMEOUT 120)
