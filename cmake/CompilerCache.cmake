# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every build of the project (tests, Release, sanitizer trees, fuzzers) goes through ccache
# when it is installed. CI builds a fresh clone on the machine that just built the same
# sources, so the cache lives outside the clone (ccache's own default, the user's cache
# directory) and absolute paths are kept out of the hash: the base directory is the source
# tree, the working directory is not hashed, and debug info names the tree relatively.
option(VEXO_CCACHE "Compile through ccache when it is installed" ON)
if(VEXO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(VEXO_CCACHE_PROGRAM ccache)
    if(VEXO_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${VEXO_CCACHE_PROGRAM})
        add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
    endif()
endif()
