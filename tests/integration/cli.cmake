# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-cli as a program, against the simulator.
if(TARGET vexo-cli)
    vexo_add_gtest(cli_integration_tests
        SOURCES integration/cliSimTest.cpp
        LABELS integration cli backup
        NEEDS_SIM TIMEOUT 180)
    if(TARGET cli_integration_tests)
        add_dependencies(cli_integration_tests vexo-cli)
    endif()
endif()
