# The compare window on its own, against the simulator (offscreen).
if(TARGET vexo_ui)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    vexo_add_gtest(compare_window_tests
        SOURCES ui/compareWindowTest.cpp ui/support/QtGTestMain.cpp
        LIBS vexo_ui Qt6::Test
        LABELS ui backup
        ENV QT_QPA_PLATFORM=offscreen
        TIMEOUT 120
        NEEDS_SIM)
endif()
