# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window (offscreen): its layout, controls, custom widgets, start and end.
find_package(Qt6 REQUIRED COMPONENTS Test)

vexo_add_gtest(widgets_tests
    SOURCES ui/windowTestMain.cpp ui/widgetsTest.cpp
    LIBS vexo_ui Qt6::Test
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 60)

vexo_add_gtest(window_tests
    SOURCES ui/windowTestMain.cpp ui/windowTest.cpp
    LIBS vexo_ui Qt6::Test
    LABELS ui
    ENV QT_QPA_PLATFORM=offscreen
    TIMEOUT 120
    NEEDS_SIM)

# The program's own command line.
add_test(NAME window_cli_version COMMAND vexo-control --version)
add_test(NAME window_cli_help COMMAND vexo-control --help)
add_test(NAME window_cli_bad_option COMMAND vexo-control --no-such-option)
set_tests_properties(window_cli_version window_cli_help window_cli_bad_option
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS ui TIMEOUT 30)
set_tests_properties(window_cli_version PROPERTIES
    PASS_REGULAR_EXPRESSION "vexo-control ${PROJECT_VERSION}")
set_tests_properties(window_cli_help PROPERTIES PASS_REGULAR_EXPRESSION "--port <PATH>")
set_tests_properties(window_cli_bad_option PROPERTIES WILL_FAIL TRUE)
