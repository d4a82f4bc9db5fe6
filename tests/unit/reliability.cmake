# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The judge that the write tests and the soak rely on.
vexo_add_gtest(reliability_unit_tests
    SOURCES unit/reliabilityWriteLogTest.cpp
    LABELS unit reliability)
