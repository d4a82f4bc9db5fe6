# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(devlink_unit_tests
    SOURCES unit/devlinkIdentityTextTest.cpp unit/devlinkStateTest.cpp
    LABELS unit core)
