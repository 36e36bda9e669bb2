# What keeps the build fast: the compiler cache, shared between clones of the project, and
# test executables built from a few sources at a time. docs/design.md ("Build time") has the
# figures behind these choices.

option(GAME_CCACHE "Compile through ccache when it is installed" ON)
option(GAME_UNITY "Compile the sources of a target a few at a time" ON)

# The cache lives in the user's cache folder, outside the clone. Paths below the clone's root are
# hashed relative to it and the working directory is left out of the hash, so a fresh clone in
# another folder (CI right after a developer's build) reuses every object the other one compiled.
# This ccache takes its settings from the environment, so the launcher sets them for each call,
# whatever the caller's environment says; CCACHE_DISABLE and the cache folder still come from it.
if(GAME_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros
        ${CCACHE_PROGRAM})
  endif()
endif()

# Links go through the fastest linker at hand (the test executables are large: the default
# linker takes about three times as long over them).
option(GAME_FAST_LINKER "Link with lld, or gold, when the compiler can use it" ON)
if(GAME_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" GAME_HAVE_LLD)
  if(GAME_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX "-fuse-ld=gold" GAME_HAVE_GOLD)
    if(GAME_HAVE_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# The sanitizer build's executables are linked at fixed addresses. A position-independent test
# program of this size carries millions of relocations that the loader applies at every start
# (about two seconds of processor time for the game's tests, paid by each test process and each
# program a window test starts); at fixed addresses the linker resolves them once. Released
# programs stay position-independent.
if(GAME_SANITIZE)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-no-pie" GAME_HAVE_NO_PIE)
  if(GAME_HAVE_NO_PIE)
    add_link_options(-no-pie)
  endif()
endif()

# The test sources are the larger part of the build. Without debug information they compile
# about a seventh faster; the sanitizers' reports still name the test's functions, and the
# game's own frames keep their lines. ./test turns it off; a developer's build keeps it.
option(GAME_TEST_DEBUG_INFO "Compile the tests with debug information" ON)
function(game_test_options target)
  if(NOT GAME_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  # GCC 12's optimiser reports an overlapping copy inside the standard library's
  # operator+(const char*, std::string&&), which inserts the literal at the front of the
  # temporary: a false positive of GCC 12 in a system header. The tests build their
  # texts that way by the hundred ("P" + std::to_string(i)); the game and the tools avoid the
  # form and keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# game_build_paths(target NAME value [NAME value ...]): NAME, in the target's sources, names a
# text (a char array) holding value, a folder or program of this build. The values are compiled
# once, in a source the build writes, rather than given as -D values to every source of the
# target: a value naming the clone's folder would make every object of the target differ between
# clones and miss the shared cache. The declarations, without values, are included everywhere.
function(game_build_paths target)
  set(dir ${CMAKE_BINARY_DIR}/generated/build_paths)
  set(header "// Written by the build: texts that name folders and programs of this build.\n")
  set(source "#include \"${target}.h\"\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name value)
    string(APPEND header "extern \"C\" const char ${target}_${name}[];\n")
    string(APPEND source "extern \"C\" const char ${target}_${name}[] = \"${value}\";\n")
    target_compile_definitions(${target} PRIVATE ${name}=${target}_${name})
  endwhile()
  file(GENERATE OUTPUT ${dir}/${target}.h CONTENT "${header}")
  file(GENERATE OUTPUT ${dir}/${target}.cpp CONTENT "${source}")
  target_sources(${target} PRIVATE ${dir}/${target}.cpp)
  target_include_directories(${target} PRIVATE ${dir})
  target_compile_options(${target} PRIVATE "SHELL:-include ${target}.h")
endfunction()

# game_optimized(SOURCE...): in the sanitizer build these sources, named below the calling folder,
# are compiled at -O2 (still instrumented), each on its own (game_unity keeps a source with
# options of its own alone). They are the per-pixel loops every test that shows a picture runs
# and the JSON library's compiled members: at -O0 each pixel went through unoptimised calls and
# the fills and copies through loops of single elements.
# The undefined-behaviour checks make even a one-line accessor too costly for clang's inliner at
# -O2 (`BitmapData::at` in a pixel loop stayed a call), and a call that is not inlined goes to
# whichever copy of the inline function the linker keeps, often one compiled at -O0 elsewhere: the
# inliner is told to take larger functions in these sources.
function(game_optimized)
  if(NOT GAME_SANITIZE)
    return()
  endif()
  set(options -O2)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(APPEND options -mllvm -inline-threshold=1000)
  endif()
  foreach(source IN LISTS ARGN)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${source} PROPERTIES COMPILE_OPTIONS "${options}")
  endforeach()
endfunction()

# game_unity(target): the sources of the target are compiled a few at a time, in one unit each:
# the templates and inline code they share (the standard library's, JSON's, the test framework's,
# the project's own headers) are then instantiated and compiled once per unit instead of once per
# source. The units are written here rather than by CMake's own unity build, whose units name
# each source by its absolute path: those would differ between clones and miss the shared cache.
# A unit includes its sources by their path below the target's source folder and holds up to 16
# sources of one group: the folders below the target's folder that share their first two levels
# (`game/gameScene/...`, `game/ui/...`, `platform/gpu/...`). Larger units cost less in all: four
# units of the game's screens (practice, friends, duel, home page; 19 sources) took 39.7 CPU-s as
# four and 18.3 CPU-s as one. A new file changes the units of its group alone. Names private to a
# source must not clash with those of the other sources of its group. A source that includes the
# HTTP library, itself or through a test header, is compiled on its own: the system headers the
# library pulls in define short macros (HZ) that would break the sources after it in a unit.
set(GAME_UNITY_BATCH 16)
set(GAME_UNITY_DEPTH 2)
function(game_unity_alone_pattern out)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.h)
  set(names "httplib")
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    list(JOIN names "|" alternatives)
    foreach(header IN LISTS headers)
      cmake_path(GET header STEM stem)
      if(NOT stem IN_LIST names)
        file(STRINGS ${header} hits REGEX "#include [<\"](.*/)?(${alternatives})\\.h[>\"]")
        if(hits)
          list(APPEND names ${stem})
          set(grown TRUE)
        endif()
      endif()
    endforeach()
  endwhile()
  list(JOIN names "|" alternatives)
  set(${out} "#include [<\"](.*/)?(${alternatives})\\.h[>\"]" PARENT_SCOPE)
endfunction()
game_unity_alone_pattern(GAME_UNITY_ALONE)
function(game_unity target)
  if(NOT GAME_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(units)
  set(kept)
  set(batch)
  set(folder "")
  list(SORT sources)
  foreach(source IN LISTS sources ITEMS "")
    set(next_folder "")
    if(source)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${source}" NORMALIZE below)
      set(alone "")
      if(below AND source MATCHES "\\.cpp$")
        file(STRINGS ${source} alone REGEX "${GAME_UNITY_ALONE}")
      endif()
      get_source_file_property(own_options ${source} COMPILE_OPTIONS)
      if(own_options)
        set(alone TRUE)
      endif()
      if(NOT below OR NOT source MATCHES "\\.cpp$" OR alone)
        list(APPEND kept ${source})
        continue()
      endif()
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                 OUTPUT_VARIABLE relative)
      cmake_path(GET relative PARENT_PATH parent)
      string(REPLACE "/" ";" levels "${parent}")
      list(SUBLIST levels 0 ${GAME_UNITY_DEPTH} levels)
      list(JOIN levels "/" next_folder)
    endif()
    list(LENGTH batch size)
    if(size GREATER 0 AND (NOT source OR NOT next_folder STREQUAL folder
                           OR size EQUAL GAME_UNITY_BATCH))
      set(content "// Written by the build: sources compiled as one unit.\n")
      foreach(included IN LISTS batch)
        string(APPEND content "#include \"${included}\"\n")
      endforeach()
      # Numbered per group: the sorted list may come back to a group after its subfolders.
      string(REPLACE "/" "_" stem "${folder}")
      if(NOT DEFINED count_${stem})
        set(count_${stem} 0)
      endif()
      set(unit ${dir}/${stem}_${count_${stem}}.cpp)
      file(GENERATE OUTPUT ${unit} CONTENT "${content}")
      list(APPEND units ${unit})
      math(EXPR count_${stem} "${count_${stem}} + 1")
      set(batch)
    endif()
    if(source)
      list(APPEND batch ${relative})
      set(folder "${next_folder}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${units})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # GCC takes the included sources for headers and warns of fixtures of an unnamed namespace as
  # bases: a header may be included by several units, a source is not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${units} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()

# game_precompiled(target HEADER...): the target's units start from one precompiled header of
# the headers nearly all of them include (the test framework, JSON, the layers' base headers).
# Clang spends most of a unit's front end parsing and instantiating those: a unit of the game's
# tests took 30.1 s alone, 23.3 s with them precompiled (5 s once for the header). GCC's
# precompiled headers saved little here ("Build time" in docs/design.md), so only Clang uses them.
# A source with options of its own (game_optimized) compiles without: its predefined macros
# differ from the header's. The cache is told to accept precompiled headers (the launcher's
# sloppiness) and the header carries no time stamp. A precompiled header records the paths of
# the files it read, so it must not be shared between clones as the other objects are: the cache
# would hand a fresh clone a header that names another clone's files, and its units would fail
# once those changed. Each header therefore holds its build folder's name (BuildFolder.h): the
# headers, and the units compiled with them, are cached for their own build folder alone. That is
# why they are off unless asked for: ./test (a clean clone's cold build, as CI runs it) turns them
# on, while a developer's clone keeps sharing every object with the others.
option(GAME_PCH "Precompile the headers most sources include (Clang)" OFF)
set(GAME_PCH_FOLDER_HEADER ${CMAKE_BINARY_DIR}/generated/precompiled/BuildFolder.h)
file(CONFIGURE OUTPUT ${GAME_PCH_FOLDER_HEADER} CONTENT
     "// Written by the build: the folder whose precompiled headers include this one.\n\
static_assert(sizeof(\"${CMAKE_BINARY_DIR}\") > 1);\n")
function(game_precompiled target)
  if(NOT GAME_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${GAME_PCH_FOLDER_HEADER} ${ARGN})
  target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(own_options ${source} COMPILE_OPTIONS)
    if(own_options)
      set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
