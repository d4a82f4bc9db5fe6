# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every text of the window (the form, the code, the link's status texts) has its English
# translation in translations/vexo-control_en.ts.
add_test(NAME translations_complete
         COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/ui/translations_check.py
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(translations_complete PROPERTIES LABELS ui TIMEOUT 120)
