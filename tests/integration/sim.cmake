vexo_add_gtest(sim_line_tests
    SOURCES integration/simLineTest.cpp integration/simSerialPortTest.cpp
    LABELS integration sim NEEDS_SIM)
