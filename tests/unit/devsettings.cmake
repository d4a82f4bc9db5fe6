# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The ballast's Modbus settings and the calibration coefficients: their rules without a window.
vexo_add_gtest(devsettings_rules_tests
    SOURCES unit/devsettingsRulesTest.cpp
    LABELS unit ui)
