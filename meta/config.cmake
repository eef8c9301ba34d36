# The game configuration record, read through the kit. Included by meta/CMakeLists.txt.
fm_library(fm_meta_config
  SOURCES moruna_game_config.cpp
  DEPS fm_kit)

fm_test(fm_meta_config_test
  SOURCES moruna_game_config_test.cpp
  DEPS fm_meta_config)
