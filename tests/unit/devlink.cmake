vexo_add_gtest(devlink_unit_tests
    SOURCES unit/devlinkIdentityTextTest.cpp unit/devlinkStateTest.cpp
    LABELS unit core)
