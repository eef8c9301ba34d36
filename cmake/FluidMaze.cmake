# Shared compile settings and the helpers every folder uses to declare its targets.

set(FM_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")

add_library(fm_options INTERFACE)
target_compile_options(fm_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O3 (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(fm_options INTERFACE -Wno-restrict)
endif()
if(FM_WERROR)
  target_compile_options(fm_options INTERFACE -Werror)
endif()
if(FM_SANITIZE)
  target_compile_options(fm_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(fm_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(fm_options INTERFACE FM_ASSETS_DIR="${FM_ROOT}/assets"
                                                FM_SHARED_DIR="${FM_ROOT}/../shared")

# fm_library(NAME SOURCES ... [DEPS ...]): a static library whose headers are included
# from the project root (e.g. #include "engine/core/game_object.h").
function(fm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${FM_ROOT}")
  target_link_libraries(${name} PUBLIC fm_options ${ARG_DEPS})
endfunction()

# fm_test(NAME SOURCES ... [DEPS ...]): a GoogleTest executable registered with CTest.
function(fm_test name)
  if(NOT FM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${FM_ROOT}")
  target_link_libraries(${name} PRIVATE fm_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# fm_executable(NAME SOURCES ... [DEPS ...]): a program (game, tool).
function(fm_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${FM_ROOT}")
  target_link_libraries(${name} PRIVATE fm_options ${ARG_DEPS})
endfunction()
