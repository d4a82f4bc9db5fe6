vexo_add_gtest(resources_tests
    SOURCES unit/ResourcesTest.cpp
    LABELS unit)
target_compile_definitions(resources_tests PRIVATE
    VEXO_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
