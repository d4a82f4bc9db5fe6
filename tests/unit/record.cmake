# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The recorder without a line: the ring, its gaps and events, the recording file's writer,
# reader and autosave.
vexo_add_gtest(record_unit_tests
    SOURCES unit/recordRingTest.cpp unit/recordStoreTest.cpp unit/recordCsvTest.cpp unit/recordAutosaveTest.cpp
    LIBS vexo_record
    LABELS unit record tsan
    TIMEOUT 60)
