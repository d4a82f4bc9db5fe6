# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(model_tests
    SOURCES unit/VexoDataClassTest.cpp unit/RegisterMapTest.cpp unit/IsoTimeTest.cpp
    LABELS unit core)
