# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(client_pty_tests SOURCES integration/clientPtyTest.cpp LABELS integration)
vexo_add_gtest(client_cancel_tests SOURCES integration/clientCancelTest.cpp
               LABELS integration tsan)
