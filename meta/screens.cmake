# The HUD and every screen: library fm_screens. It calls into the game controller (fm_level),
# which calls back into the HUD's hooks; CMake links the two static libraries as a cycle.
fm_library(fm_screens SOURCES
  cross_promo.cpp
  home.cpp
  hud.cpp
  hud_builder.cpp
  hud_game_link.cpp
  level_ui.cpp
  rate_us.cpp
  screen_shells.cpp
  settings.cpp
  simple_screen.cpp
  top_coins.cpp
  top_keys.cpp
  DEPS fm_level fm_ui fm_meta fm_kit fm_tween)

fm_test(fm_screens_test SOURCES
  hud_test.cpp
  level_ui_test.cpp
  small_screens_test.cpp
  top_coins_test.cpp
  DEPS fm_screens)
