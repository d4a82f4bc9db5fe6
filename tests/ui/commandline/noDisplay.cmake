# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DPROGRAM=<vexo-control> -DCASE=help|version|window|language -DVERSION=<x.y.z> -P this file
# Runs the program with no display and no platform chosen and checks what it answers.
set(arguments)
if(CASE STREQUAL "help")
    set(arguments --help)
    set(expected_status 0)
    set(expected_output "--port <PATH>")
elseif(CASE STREQUAL "version")
    set(arguments --version)
    set(expected_status 0)
    set(expected_output "vexo-control ${VERSION}")
elseif(CASE STREQUAL "language")
    # A language the window does not speak is refused before the display is looked for.
    set(arguments --lang de)
    set(expected_status 1)
    set(expected_output "--lang de: the window speaks ru (Russian) or en (English)")
else()
    set(expected_status 1)
    set(expected_output "QT_QPA_PLATFORM=offscreen")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${PROGRAM} ${arguments}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT 20)
set(all "${output}${errors}")
message(STATUS "status ${status}; output:\n${all}")
if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "exit status ${status}, expected ${expected_status}")
endif()
string(FIND "${all}" "${expected_output}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the output does not contain '${expected_output}'")
endif()
if(CASE STREQUAL "window")
    # One line, and none of Qt's own complaints about the display.
    string(STRIP "${all}" stripped)
    string(FIND "${stripped}" "\n" newline)
    if(NOT newline EQUAL -1)
        message(FATAL_ERROR "more than one line")
    endif()
endif()
