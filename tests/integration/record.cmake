# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The recorder on the exchange thread against the simulator, its recording read by Python's
# csv module, and an autosave that survives a kill -9.
vexo_add_gtest(record_integration_tests
    SOURCES integration/recordSimTest.cpp
    LIBS vexo_record
    LABELS integration record
    NEEDS_SIM TIMEOUT 180)

add_executable(record_autosave_child integration/recordAutosaveChild.cpp)
target_link_libraries(record_autosave_child PRIVATE vexo_record)
vexo_add_gtest(record_kill_tests
    SOURCES integration/recordKillTest.cpp
    LIBS vexo_record
    LABELS integration record
    NEEDS_SIM TIMEOUT 60)
if(TARGET record_kill_tests)
    add_dependencies(record_kill_tests record_autosave_child)
    target_compile_definitions(vexo_build_paths PRIVATE
        VEXO_RECORD_AUTOSAVE_CHILD="$<TARGET_FILE:record_autosave_child>")
endif()
