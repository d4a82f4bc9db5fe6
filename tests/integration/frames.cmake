# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(frames_tap_tests SOURCES integration/framesTapTest.cpp LABELS integration NEEDS_SIM)
