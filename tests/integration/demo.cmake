# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The README's demo, headless: it must connect the window to the simulator and leave a
# screenshot behind.
if(VEXO_BUILD_UI AND TARGET vexo-control)
    set(demo_out ${CMAKE_CURRENT_BINARY_DIR}/demo)
    add_test(NAME demo
        COMMAND sh -c "mkdir -p '${demo_out}' && rm -f '${demo_out}/demo.png' && env -u DISPLAY VEXO_BIN_DIR='${CMAKE_BINARY_DIR}' VEXO_DEMO_OUT='${demo_out}' '${CMAKE_SOURCE_DIR}/scripts/demo' && test -s '${demo_out}/demo.png'")
    set_tests_properties(demo PROPERTIES LABELS "demo;integration" TIMEOUT 180)
endif()
