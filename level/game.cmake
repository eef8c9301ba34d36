# Game controller, sequences, start-up, motion scripts and bloom presets.
# list(APPEND FM_LEVEL_SOURCES ...), list(APPEND FM_LEVEL_TESTS ...), list(APPEND FM_LEVEL_DEPS ...)
