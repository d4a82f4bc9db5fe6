# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-agent as a program, against the simulator, a mosquitto broker and promtool; its objects
# refer to no write of the link; its systemd unit passes systemd-analyze.
if(TARGET vexo-agent)
    vexo_add_gtest(agent_integration_tests
        SOURCES integration/agentPlantTest.cpp integration/agentLineTest.cpp
        LABELS integration agent
        NEEDS_SIM TIMEOUT 300)
    if(TARGET agent_integration_tests)
        add_dependencies(agent_integration_tests vexo-agent)
    endif()
    add_test(NAME agent_no_write_path
             COMMAND ${PROJECT_SOURCE_DIR}/tests/integration/agent_no_writes.sh
                     $<TARGET_FILE:vexo_agent> $<TARGET_FILE:vexo-agent>)
    set_tests_properties(agent_no_write_path PROPERTIES LABELS "integration;agent" TIMEOUT 60)
    add_test(NAME agent_systemd_unit
             COMMAND ${PROJECT_SOURCE_DIR}/tests/integration/agent_unit_check.sh
                     ${PROJECT_SOURCE_DIR}/packaging/vexo-agent.service
                     $<TARGET_FILE:vexo-agent> ${CMAKE_CURRENT_BINARY_DIR}/agent-unit)
    set_tests_properties(agent_systemd_unit PROPERTIES LABELS "integration;agent" TIMEOUT 60
                         SKIP_RETURN_CODE 77)
endif()
if(TARGET vexo-agent)
    add_test(NAME agent_grafana_dashboard
             COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/integration/agent_dashboard_check.py
                     ${PROJECT_SOURCE_DIR}/docs/grafana-dashboard.json
                     ${PROJECT_SOURCE_DIR}/docs/vexo-agent.1.scd ${CMAKE_CURRENT_BINARY_DIR}/agent-dashboard)
    set_tests_properties(agent_grafana_dashboard PROPERTIES LABELS "integration;agent" TIMEOUT 60)
endif()
