vexo_add_gtest(client_pty_tests SOURCES integration/clientPtyTest.cpp LABELS integration)
vexo_add_gtest(client_cancel_tests SOURCES integration/clientCancelTest.cpp
               LABELS integration tsan)
