vexo_add_gtest(frames_decoder_tests SOURCES unit/framesDecoderTest.cpp LABELS unit)
