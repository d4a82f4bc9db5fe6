vexo_add_gtest(sim_interop_tests SOURCES interop/simMbpollTest.cpp LABELS interop sim NEEDS_SIM)
