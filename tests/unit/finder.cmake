vexo_add_gtest(finder_planner_tests SOURCES unit/finderPlannerTest.cpp LABELS unit)
