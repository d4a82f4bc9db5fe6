# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(sim_line_tests
    SOURCES integration/simLineTest.cpp integration/simSerialPortTest.cpp
    LABELS integration sim NEEDS_SIM)
# Twelve ballasts on one line, read by the real client over a pty and both gateways.
vexo_add_gtest(sim_plant_tests
    SOURCES integration/simPlantTest.cpp
    LABELS integration sim
    NEEDS_SIM)
