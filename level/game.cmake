# Game controller, sequences, start-up, motion scripts and bloom presets.
list(APPEND FM_LEVEL_SOURCES
  always_rotate.cpp
  floating.cpp
  game.cpp
  game_bloom.cpp
  game_components.cpp
  game_sequences.cpp
  game_skins.cpp
  game_sprites.cpp
  loading_scene.cpp
  moruna_app.cpp
  move.cpp
  rotate_object.cpp)
list(APPEND FM_LEVEL_DEPS fm_fluid fm_colliders2d fm_gfx fm_input fm_platform fm_tween fm_ui fm_screens)
list(APPEND FM_LEVEL_TESTS
  game_components_test.cpp
  game_test.cpp
  loading_scene_test.cpp
  motion_scripts_test.cpp)
