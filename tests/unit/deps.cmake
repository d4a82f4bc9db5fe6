# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every package, program and Python module that the tests start is there. A missing one is
# named here, with its package, instead of surfacing as a traceback deep in an interop test.
add_test(NAME deps COMMAND ${CMAKE_SOURCE_DIR}/scripts/deps --check)
set_tests_properties(deps PROPERTIES LABELS "deps;unit" TIMEOUT 60)
