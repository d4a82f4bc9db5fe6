# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(codec_tests SOURCES unit/codecTest.cpp LABELS unit)

# Gateway addresses and the Modbus TCP framing.
vexo_add_gtest(network_address_tests SOURCES unit/networkAddressTest.cpp LABELS unit network)
