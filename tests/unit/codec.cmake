# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(codec_tests SOURCES unit/codecTest.cpp LABELS unit)
