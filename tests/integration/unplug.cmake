# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The adapter pulled out mid-frame and put back, again and again.
vexo_add_gtest(unplug_tests
    SOURCES integration/unplugTest.cpp
    LABELS integration link reliability
    NEEDS_SIM TIMEOUT 180)
