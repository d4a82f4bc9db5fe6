# The judge that the write tests and the soak rely on.
vexo_add_gtest(reliability_unit_tests
    SOURCES unit/reliabilityWriteLogTest.cpp
    LABELS unit reliability)
