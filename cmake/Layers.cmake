# Each layer is one static library built from every source file below its folder.
# A layer links only the layers below it, so a wrong include fails to build.
function(game_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  game_unity(${name})
  game_layer_precompiled(${name} ${name})
endfunction()

# The headers a layer's sources (and its tests') nearly all include, precompiled
# (game_precompiled): JSON and the platform's base headers, and above the platform the display
# tree's.
function(game_layer_precompiled target layer)
  set(headers ${ARGN} [["json/Json.h"]] [["platform/Function.h"]] [["platform/Convert.h"]]
              [["platform/Value.h"]])
  if(NOT layer STREQUAL "platform")
    list(APPEND headers [["engine/display/Sprite.h"]] [["engine/text/TextField.h"]])
  endif()
  game_precompiled(${target} ${headers})
endfunction()

# One test executable per layer, from every test source below tests/<layer>.
function(game_layer_tests layer)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${layer}_tests ${sources})
  target_include_directories(${layer}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${layer}_tests PRIVATE ${layer} ${T_DEPS} testsupport GTest::gtest_main GTest::gmock)
  game_unity(${layer}_tests)
  game_test_options(${layer}_tests)
  game_layer_precompiled(${layer}_tests ${layer} <gtest/gtest.h>)
  # A few shards per executable rather than one process per test: under the sanitizers the
  # start-up of a process costs more than most tests.
  set(shards 4)
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${layer}_tests.shard${i} COMMAND ${layer}_tests --gtest_brief=1)
    set_tests_properties(${layer}_tests.shard${i} PROPERTIES ENVIRONMENT
      "${GAME_TEST_ENV};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
