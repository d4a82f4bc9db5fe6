# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Backup, compare, restore and lamp time reset on many ballasts of one line, against the
# simulated plant, checked against each ballast's log of the writes it accepted.
vexo_add_gtest(batch_job_tests
    SOURCES integration/batchJobTest.cpp
    LIBS vexo_session
    LABELS integration bus
    NEEDS_SIM TIMEOUT 240)
