# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The settings file: writer, reader and its refusals, compare and the restore plan.
vexo_add_gtest(backup_unit_tests
    SOURCES unit/backupFileTest.cpp unit/backupPlanTest.cpp
    LIBS vexo_backup
    LABELS unit backup)
