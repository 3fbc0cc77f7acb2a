# Small helpers shared by every CMakeLists of the tree.

# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt, in name order,
# so that a new module needs no edit of its parent.
function(sw_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Precompiled headers: the standard library, glm and JSON reach most of the tree and gtest every test, so
# two shared headers (one for the code, one for the tests) are built once and reused by every target.
# Off by default under ccache: a warm cache beats them, and ccache hashes a precompiled header by its
# bytes, so every fresh one would miss for everybody sharing the cache.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(sw_pch_default OFF)
else()
  set(sw_pch_default ON)
endif()
option(SW_PCH "Precompile the heavy shared headers" ${sw_pch_default})

# Unity builds: a target's sources compiled a few at a time as one translation unit, so the headers they
# share are parsed and their templates instantiated once per batch. Off by default under ccache too: one
# edited file would rebuild its whole batch and miss the cache.
option(SW_UNITY "Compile the sources of each target in batches (unity build)" ${sw_pch_default})
set(SW_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# Sources compiled on their own even in a unity build: their file-local names (helpers in an anonymous
# namespace, type aliases) are the same as another source's of their target. A source that fails only in
# the unity build goes here.
set(SW_UNITY_ALONE
  src/engine/nav/GridGraph.cpp src/engine/nav/Navigation.cpp src/engine/nav/PathAgent.cpp
  src/engine/render/ParticleSystem.cpp src/engine/ui/FontLibrary.cpp src/framework/refdata/RefBase.cpp
  src/windows/BuildUIView.cpp src/windows/FacilityWindow.cpp src/windows/SSWindow.cpp src/windows/ScheduleView.cpp
  src/windows/WindowLayer.cpp src/workers/WorkerBehaviour.cpp src/workers/WorkerRewardViews.cpp
  src/workers/WorkerSteps.cpp
  tests/engine/render/GlRenderTest.cpp tests/framework/states/TimeStateTest.cpp
  tests/framework/states/TwLookStateTest.cpp tests/game/autoplay/AutoPlayBadSaveTest.cpp)

function(_sw_use_unity name)
  if(NOT SW_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SW_UNITY_BATCH})
  get_target_property(sources ${name} SOURCES)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    if(path IN_LIST SW_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# How much debug information: "full" (what -g gives) or "lines" (line tables only: enough for the
# sanitizers' reports, backtraces and a debugger's stepping, a fraction of the compile and link time).
set(SW_DEBUG_INFO full CACHE STRING "Debug information: full or lines")
set_property(CACHE SW_DEBUG_INFO PROPERTY STRINGS full lines)
if(SW_DEBUG_INFO STREQUAL "lines")
  foreach(config DEBUG RELWITHDEBINFO)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" flags "${CMAKE_CXX_FLAGS_${config}}")
    set(CMAKE_CXX_FLAGS_${config} "${flags}")
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" flags "${CMAKE_C_FLAGS_${config}}")
    set(CMAKE_C_FLAGS_${config} "${flags}")
  endforeach()
elseif(NOT SW_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "SW_DEBUG_INFO is full or lines, not \"${SW_DEBUG_INFO}\"")
endif()

# Extra optimization for the game's own code only, e.g. -Og in the sanitizer build: the whole-game tests
# then run three to four times faster, while the tests' sources, nearly half the compile time and little of
# the run time, keep the build type's flags. The shared precompiled header of the code gets it too.
set(SW_CODE_OPTIMIZE "" CACHE STRING "Optimization flag for the game's libraries (empty: the build type's)")

function(_sw_use_code_optimize name)
  if(SW_CODE_OPTIMIZE)
    target_compile_options(${name} PRIVATE ${SW_CODE_OPTIMIZE})
  endif()
endfunction()

# A faster linker where there is one: the test binaries carry full debug information.
option(SW_LLD "Link with lld when the compiler accepts it" ON)
if(SW_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" SW_HAVE_LLD)
  if(SW_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(SW_PCH_HEADERS
  <algorithm> <array> <cstdint> <functional> <map> <memory> <mutex> <optional> <random> <set> <sstream>
  <string> <string_view> <unordered_map> <unordered_set> <variant> <vector> <filesystem>
  # Math.h sets glm's configuration before glm itself; it has to come through it.
  ${PROJECT_SOURCE_DIR}/src/engine/core/Math.h <nlohmann/json.hpp>)

# The targets whose precompiled headers the others reuse (the flags of the tree are global, so they match).
function(_sw_pch_target name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled headers' own translation unit.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE glm::glm nlohmann_json::nlohmann_json ${ARGN})
  set(headers ${SW_PCH_HEADERS})
  if(ARGN)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  set(cxx_headers "")
  foreach(h ${headers})
    list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  target_precompile_headers(${name} PRIVATE ${cxx_headers})
endfunction()
if(SW_PCH)
  # SDL's flags define _REENTRANT (a no-op for glibc) and a header compiled without it is refused, so
  # every target defines it: one precompiled header then serves all.
  add_compile_definitions(_REENTRANT)
  _sw_pch_target(sw_pch)
  _sw_use_code_optimize(sw_pch)
  _sw_pch_target(sw_pch_test GTest::gtest GTest::gmock)
endif()

function(_sw_use_pch name kind)
  if(NOT SW_PCH)
    return()
  endif()
  if(kind STREQUAL "test")
    target_precompile_headers(${name} REUSE_FROM sw_pch_test)
  else()
    target_precompile_headers(${name} REUSE_FROM sw_pch)
  endif()
endfunction()

# sw_library(NAME SOURCES a.cpp ... LIBS dep ...): a static library whose include root is src/.
function(sw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  _sw_use_pch(${name} code)
  _sw_use_code_optimize(${name})
  _sw_use_unity(${name})
endfunction()

# sw_test(NAME SOURCES a.cpp ... LIBS dep ... [LABELS label ...]): a GoogleTest binary registered with
# CTest; its tests carry the labels (`ctest -LE long` leaves out the tests labelled "long").
include(GoogleTest)
function(sw_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  _sw_use_pch(${name} test)
  _sw_use_unity(${name})
  set(properties ENVIRONMENT "SW_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# sw_test_support(NAME HEADERS a.h ... [SOURCES a.cpp ...] LIBS dep ...): a helper shared by test binaries
# of several folders, as a target of its own so that each test that includes it links it (and what it
# needs). Header-only without SOURCES. Its headers belong to it, not to the tests of the folder.
function(sw_test_support name)
  cmake_parse_arguments(ARG "" "" "HEADERS;SOURCES;LIBS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    _sw_use_pch(${name} test)
  else()
    add_library(${name} INTERFACE ${ARG_HEADERS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# sw_bench(NAME SOURCES a.cpp ... LIBS dep ...): a Google Benchmark binary, built but never run by CTest.
function(sw_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  _sw_use_pch(${name} code)
  _sw_use_code_optimize(${name})
  _sw_use_unity(${name})
endfunction()

# Targets that a target must never reach, not even through a chain of includes that is legal at every step
# (the model: no scene, render or UI header). Checked by tools/check_layers.py.
function(sw_forbid name)
  set_property(TARGET ${name} APPEND PROPERTY SW_FORBIDDEN ${ARGN})
endfunction()

# Targets that a target must never link, privately or through others (the logic layers: nothing that
# needs SDL, GL, fonts or audio). Checked by tools/check_layers.py.
function(sw_forbid_links name)
  set_property(TARGET ${name} APPEND PROPERTY SW_FORBIDDEN_LINKS ${ARGN})
endfunction()

# The engine's presentation targets, which the logic layers never link.
set(SW_PRESENTATION_TARGETS engine_render engine_ui engine_input engine_audio engine_window engine_presentation
  framework_views framework_lang framework_proxy framework_camera framework_window)

# sw_write_layer_graph(FILE): writes every target of the tree with its folder, sources and links, one line
# each, for tools/check_layers.py (the suite's include check). Call once, after every target is defined.
function(_sw_collect_targets dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _sw_collect_targets(${sub} below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

function(sw_write_layer_graph file)
  _sw_collect_targets(${PROJECT_SOURCE_DIR} all_targets)
  set(text "")
  foreach(t ${all_targets})
    get_target_property(type ${t} TYPE)
    # The precompiled headers' targets are build plumbing, not a layer.
    if(type STREQUAL "UTILITY" OR t MATCHES "^sw_pch")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    get_target_property(forbidden ${t} SW_FORBIDDEN)
    get_target_property(forbidden_links ${t} SW_FORBIDDEN_LINKS)
    foreach(v sources links iface forbidden forbidden_links)
      if(NOT ${v})
        set(${v} "")
      endif()
    endforeach()
    string(APPEND text "${t}\t${type}\t${dir}\t${sources}\t${links}\t${iface}\t${forbidden}\t${forbidden_links}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
