# vexo-cli's command line, on its own.
if(TARGET vexo_cli)
    vexo_add_gtest(cli_unit_tests
        SOURCES unit/cliCommandLineTest.cpp
        LIBS vexo_cli
        LABELS unit cli)
endif()
