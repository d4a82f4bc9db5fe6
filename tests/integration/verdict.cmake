# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One verdict for each answer of the ballast (exceptions, no answer, spoiled, another slave's) in
# the form's exchange pass, a file restore, the overview's batch restore, vexo-cli write and the
# agent's poll, against the simulator's fault injector.
if(TARGET vexo_agent AND TARGET vexo-cli)
    vexo_add_gtest(outcome_verdict_tests
        SOURCES integration/outcomeVerdictTest.cpp
        LIBS vexo_agent vexo_session vexo_backup
        LABELS integration link cli agent backup session
        NEEDS_SIM TIMEOUT 120)
    if(TARGET outcome_verdict_tests)
        add_dependencies(outcome_verdict_tests vexo-cli)
    endif()
endif()
