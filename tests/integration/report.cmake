# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The visit report written by vexo-cli report (vexo-report) against the simulator, its text
# read back with pdftotext.
if(TARGET vexo-cli AND TARGET vexo-report)
    vexo_add_gtest(report_cli_tests
        SOURCES integration/reportCliTest.cpp
        LIBS vexo_record
        LABELS integration cli report
        ENV LC_ALL=C.UTF-8
        NEEDS_SIM TIMEOUT 240)
    if(TARGET report_cli_tests)
        add_dependencies(report_cli_tests vexo-cli vexo-report)
    endif()
endif()
