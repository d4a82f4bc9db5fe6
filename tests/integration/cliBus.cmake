# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-cli bus against the simulated plant of twelve ballasts.
if(TARGET vexo-cli)
    find_package(nlohmann_json 3.10 REQUIRED)
    vexo_add_gtest(cli_bus_tests
        SOURCES integration/cliBusTest.cpp
        LIBS nlohmann_json::nlohmann_json
        LABELS integration cli bus
        NEEDS_SIM TIMEOUT 180)
    if(TARGET cli_bus_tests)
        add_dependencies(cli_bus_tests vexo-cli)
    endif()
endif()
