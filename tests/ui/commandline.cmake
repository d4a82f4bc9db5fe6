# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's command line where there is no display at all (over SSH, in a script): the
# environment is cleared of every display and of the platform the other window tests set.
set(_vexo_no_display ${CMAKE_CURRENT_LIST_DIR}/commandline/noDisplay.cmake)
foreach(case help version window language)
    add_test(NAME commandline_no_display_${case}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vexo-control> -DCASE=${case}
                     -DVERSION=${PROJECT_VERSION} -P ${_vexo_no_display})
    set_tests_properties(commandline_no_display_${case} PROPERTIES LABELS ui TIMEOUT 30)
endforeach()
