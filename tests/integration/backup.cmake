# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Backup, compare and restore through the device link against the simulator.
vexo_add_gtest(backup_integration_tests
    SOURCES integration/backupRestoreTest.cpp
    LIBS vexo_backup
    LABELS integration backup
    NEEDS_SIM TIMEOUT 120)
