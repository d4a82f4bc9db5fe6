# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo-soak: hours of line faults against the link and the exchange thread (scripts/soak).
# A program, not a test: its run time is what the caller asks for.
add_executable(vexo-soak integration/soakDriver.cpp)
target_link_libraries(vexo-soak PRIVATE vexo_core vexo_test_support)
add_dependencies(vexo-soak vexo-sim)
