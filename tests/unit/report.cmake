# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The visit report's data, without Qt: settings before and after, resets and saves, the summary.
if(TARGET vexo_report_data)
    vexo_add_gtest(report_unit_tests
        SOURCES unit/reportDataTest.cpp unit/reportRecordingsTest.cpp
        LIBS vexo_report_data
        LABELS unit report)
endif()
