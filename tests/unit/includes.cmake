# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The include-rule check itself, on a planted tree (scripts/test runs it on the real one).
add_test(NAME include_rule_check
         COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/unit/include_rule_check.py
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(include_rule_check PROPERTIES LABELS "unit;includes" TIMEOUT 60)
