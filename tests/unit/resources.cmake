# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(resources_tests
    SOURCES unit/ResourcesTest.cpp
    LABELS unit)
