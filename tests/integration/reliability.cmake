# Writes under random line faults: none lost, none out of order.
vexo_add_gtest(reliability_writes_tests
    SOURCES integration/reliabilityWritesTest.cpp
    LABELS integration link reliability
    NEEDS_SIM TIMEOUT 120)
