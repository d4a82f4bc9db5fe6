# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Each program's --help and its manual page (docs/<program>.1.scd) name the same options.
foreach(program vexo-control vexo-sim vexo-cli vexo-agent vexo-report)
    if(NOT TARGET ${program})
        continue()
    endif()
    add_test(NAME manpage_options_${program}
             COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/integration/man_options.py
                     ${PROJECT_SOURCE_DIR}/docs/${program}.1.scd $<TARGET_FILE:${program}> --help)
    set_tests_properties(manpage_options_${program} PROPERTIES
        LABELS "integration;manpages" TIMEOUT 60 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endforeach()
