# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(link_termios_tests SOURCES unit/linkTermiosTest.cpp LABELS unit)
vexo_add_gtest(link_bus_mutex_tests SOURCES unit/linkBusMutexTest.cpp LABELS unit core)
# What the save sequence makes of the ballast's line registers, without a line.
vexo_add_gtest(link_save_line_tests SOURCES unit/linkSaveLineTest.cpp LABELS unit core)
# Which rounds ask a silent address.
vexo_add_gtest(link_address_health_tests SOURCES unit/linkAddressHealthTest.cpp LABELS unit core)
