# Level object, checkpoints, collectibles, touch input and camera controller.
list(APPEND FM_LEVEL_SOURCES
  camera_controller.cpp
  check_points.cpp
  crystal.cpp
  hidden_coin.cpp
  hidden_sprite.cpp
  key.cpp
  level_object.cpp
  level_object_components.cpp
  star.cpp
  touch_input.cpp)
list(APPEND FM_LEVEL_DEPS fm_fluid fm_render fm_tween fm_input fm_gfx fm_colliders2d fm_ui fm_screens)
list(APPEND FM_LEVEL_TESTS
  camera_controller_test.cpp
  check_points_test.cpp
  crystal_test.cpp
  key_test.cpp
  level_object_shipped_test.cpp
  level_object_test.cpp
  star_test.cpp
  touch_input_test.cpp)
