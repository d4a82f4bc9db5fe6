# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The link speaks in codes: no user's text (Cyrillic) in link/.
add_test(NAME link_speaks_codes
         COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/unit/link_speaks_codes.py
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(link_speaks_codes PROPERTIES LABELS "unit;link" TIMEOUT 60)
