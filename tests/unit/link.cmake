# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(link_termios_tests SOURCES unit/linkTermiosTest.cpp LABELS unit)
vexo_add_gtest(link_bus_mutex_tests SOURCES unit/linkBusMutexTest.cpp LABELS unit core)
