# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-cli find and -v, against the simulator.
if(TARGET vexo-cli)
    vexo_add_gtest(cli_find_tests
        SOURCES integration/cliFindTest.cpp
        LABELS integration cli
        NEEDS_SIM TIMEOUT 120)
    if(TARGET cli_find_tests)
        add_dependencies(cli_find_tests vexo-cli)
    endif()
endif()
