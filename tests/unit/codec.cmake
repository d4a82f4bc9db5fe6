vexo_add_gtest(codec_tests SOURCES unit/codecTest.cpp LABELS unit)
