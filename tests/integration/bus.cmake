# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every ballast on one line: the sweep of addresses and the round-robin reader, against a line of
# simulated ballasts on a pty and behind both kinds of gateway.
vexo_add_gtest(bus_integration_tests
    SOURCES integration/busSweepTest.cpp integration/busPollerTest.cpp
        integration/busRecorderTest.cpp
    LIBS vexo_session
    LABELS integration bus
    NEEDS_SIM TIMEOUT 240)
