# The recorder on the exchange thread against the simulator, its recording read by Python's
# csv module, and an autosave that survives a kill -9.
vexo_add_gtest(record_integration_tests
    SOURCES integration/recordSimTest.cpp
    LIBS vexo_record
    LABELS integration record
    NEEDS_SIM TIMEOUT 180)
if(TARGET record_integration_tests)
    target_compile_definitions(record_integration_tests PRIVATE
        VEXO_RECORD_CSV_CHECK="${CMAKE_CURRENT_SOURCE_DIR}/integration/record_csv_check.py")
endif()
