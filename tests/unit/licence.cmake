# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every source file carries the licence header (LICENSE: GPL-3.0-or-later).
add_test(NAME licence_headers
         COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/unit/licence_headers.py
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(licence_headers PROPERTIES LABELS "unit;licence" TIMEOUT 60)
