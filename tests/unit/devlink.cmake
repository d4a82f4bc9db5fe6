vexo_add_gtest(devlink_unit_tests
    SOURCES unit/devlinkIdentityTextTest.cpp
    LABELS unit core)
