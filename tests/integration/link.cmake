# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(link_serial_line_tests SOURCES integration/linkSerialLineTest.cpp LABELS integration)

# The device link through Ethernet gateways (RTU over TCP, Modbus TCP) to the simulator on
# loopback, and connecting to addresses that refuse, do not answer or do not exist.
vexo_add_gtest(network_link_tests
    SOURCES integration/networkLinkTest.cpp
    LABELS integration link network
    NEEDS_SIM TIMEOUT 60)

# A gateway that babbles without end, in front of the simulator on loopback.
vexo_add_gtest(network_flood_tests
    SOURCES integration/networkFloodTest.cpp
    LABELS integration link network
    NEEDS_SIM TIMEOUT 120)

# The one way onto a line (the window, vexo-cli and the agent): each failure as its code.
vexo_add_gtest(line_opener_tests
    SOURCES integration/lineOpenerTest.cpp
    LABELS integration link network
    TIMEOUT 60)
