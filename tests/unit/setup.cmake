# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Lamp setup editor rules without a window.
vexo_add_gtest(setup_rules_tests
    SOURCES unit/setupRulesTest.cpp
    LIBS vexo_ui
    LABELS unit
    TIMEOUT 30)
