vexo_add_gtest(model_tests
    SOURCES unit/VexoDataClassTest.cpp unit/RegisterMapTest.cpp
    LABELS unit core)
