# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

vexo_add_gtest(client_interop_tests SOURCES interop/clientPymodbusTest.cpp LABELS interop
               ENV VEXO_PYMODBUS_SLAVE=${CMAKE_CURRENT_SOURCE_DIR}/interop/client_pymodbus_slave.py)
