# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(frames_decoder_tests SOURCES unit/framesDecoderTest.cpp LABELS unit)
