# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The device link and the exchange cycle against the simulator on a pty.
vexo_add_gtest(devlink_integration_tests
    SOURCES integration/devlinkExchangeTest.cpp integration/exchangeLoopTest.cpp
    LABELS integration link
    NEEDS_SIM TIMEOUT 120)
vexo_add_gtest(exchange_race_tests
    SOURCES integration/exchangeRaceTest.cpp
    LABELS integration link tsan
    NEEDS_SIM TIMEOUT 240)
# Prints the time of a healthy pass at line pace; no assertion on time.
vexo_add_gtest(exchange_pass_timing
    SOURCES integration/exchangePassTimingTest.cpp
    LABELS integration measure
    NEEDS_SIM TIMEOUT 120)
