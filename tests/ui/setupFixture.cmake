# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window-and-simulator fixture of the online-control, service-mode and setup-editor tests.
# Each of their fragments includes this one first.
include_guard(GLOBAL)
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(vexo_control_fixture STATIC ui/setupFixture.h ui/setupFixture.cpp)
target_link_libraries(vexo_control_fixture PUBLIC vexo_ui vexo_test_support Qt6::Test
                                                  GTest::gtest)
# The fixture starts the simulator itself.
add_dependencies(vexo_control_fixture vexo-sim)
