# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package of this build tree (cpack, not a second Release build: that would take
# many minutes on a small machine), unpacked and run. scripts/package builds the real one.
# cpack builds nothing: it packs what the build made, and a program not built fails the test.
if(TARGET vexo-control AND TARGET vexo-sim AND TARGET vexo-cli)
    add_test(NAME package
             COMMAND ${PROJECT_SOURCE_DIR}/tests/integration/package_check.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_CURRENT_BINARY_DIR}/package-check ${PROJECT_VERSION}
                     ${VEXO_SUPER_SERVICE_PASSWORD})
    set_tests_properties(package PROPERTIES LABELS "integration;package" TIMEOUT 300)
endif()
