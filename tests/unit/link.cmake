vexo_add_gtest(link_termios_tests SOURCES unit/linkTermiosTest.cpp LABELS unit)
