# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-cli's command line and its terminal output, on their own.
if(TARGET vexo_cli)
    vexo_add_gtest(cli_unit_tests
        SOURCES unit/cliCommandLineTest.cpp unit/cliPrintableTextTest.cpp
        LIBS vexo_cli
        LABELS unit cli)
endif()
