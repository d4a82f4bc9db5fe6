# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The form's own tests again, each program whole, with «Все аппараты на линии» open from the
# connect on: its sweep and its reading share the line with the form, which must behave as it
# does alone.
foreach(program online_tests save_tests devsettings_tests setup_window_tests service_tests)
    add_test(NAME ${program}_with_overview COMMAND ${program})
    set_tests_properties(${program}_with_overview PROPERTIES
        LABELS "ui;bus"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VEXO_TEST_WITH_OVERVIEW=1"
        TIMEOUT 600)
endforeach()
