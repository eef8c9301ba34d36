# Game controller, sequences, start-up, motion scripts and bloom presets.
list(APPEND FM_LEVEL_SOURCES
  always_rotate.cpp
  floating.cpp
  loading_scene.cpp
  moruna_app.cpp
  move.cpp)
list(APPEND FM_LEVEL_DEPS fm_fluid fm_colliders2d fm_gfx fm_input fm_tween)
