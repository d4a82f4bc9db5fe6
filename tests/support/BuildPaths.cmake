# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vexo_build_paths: the build tree's programs and the source tree's root, compiled into one
# object. Absolute paths on the compile line of every test would make each test object a
# compiler-cache miss in a fresh clone; here only this object is. A fragment that builds a
# further program adds its path with target_compile_definitions(vexo_build_paths ...).
include_guard(GLOBAL)
add_library(vexo_build_paths STATIC ${CMAKE_CURRENT_LIST_DIR}/BuildPaths.h
                                    ${CMAKE_CURRENT_LIST_DIR}/BuildPaths.cpp)
target_include_directories(vexo_build_paths PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(vexo_build_paths PRIVATE VEXO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
foreach(program IN ITEMS vexo-sim vexo-cli vexo-agent)
    if(TARGET ${program})
        string(TOUPPER ${program} macro)
        string(REPLACE "-" "_" macro ${macro})
        target_compile_definitions(vexo_build_paths PRIVATE ${macro}_PATH="$<TARGET_FILE:${program}>")
    endif()
endforeach()
