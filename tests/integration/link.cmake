# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(link_serial_line_tests SOURCES integration/linkSerialLineTest.cpp LABELS integration)
