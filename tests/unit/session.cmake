# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The session's rules without a line: what the save sequence makes of the ballast's line registers.
vexo_add_gtest(session_rules_tests
    SOURCES unit/sessionSaveLineTest.cpp
    LIBS vexo_session
    LABELS unit session)
