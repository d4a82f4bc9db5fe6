# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The device session against real simulators: whose writes go where when the connection changes.
vexo_add_gtest(session_integration_tests
    SOURCES integration/sessionPendingWriteTest.cpp integration/sessionSharedLineTest.cpp
            integration/sessionSaveTest.cpp
    LIBS vexo_session vexo_cli
    LABELS integration session
    NEEDS_SIM TIMEOUT 120)
