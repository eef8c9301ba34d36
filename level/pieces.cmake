# Level object, checkpoints, collectibles, touch input and camera controller.
# list(APPEND FM_LEVEL_SOURCES ...), list(APPEND FM_LEVEL_TESTS ...), list(APPEND FM_LEVEL_DEPS ...)
