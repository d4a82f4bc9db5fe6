# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-agent's configuration, its metrics text and its MQTT messages, on their own.
if(TARGET vexo_agent)
    vexo_add_gtest(agent_unit_tests
        SOURCES unit/agentConfigTest.cpp unit/agentPublishTest.cpp
        LIBS vexo_agent
        LABELS unit agent)
endif()
