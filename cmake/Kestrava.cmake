# The tests' own code needs no full optimisation: in an optimised build it
# is compiled for debugging (-Og, and line tables where the build keeps debug
# information), which takes half the time of -O2 -g on the large GoogleTest
# bodies; the code under test keeps the build's flags.
function(kestrava_light_test_code target)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    if(" ${CMAKE_CXX_FLAGS_${config}} " MATCHES " -g")
      target_compile_options(${target} PRIVATE -Og -g1)
    else()
      target_compile_options(${target} PRIVATE -Og)
    endif()
  endif()
endfunction()

# kestrava_test(NAME [SHARDS n] SOURCES... LIBS ...): a GoogleTest program
# registered with CTest as one test: its cases share one process start (and,
# for programs that play movies, one browser), which costs a fraction of a
# process per case. SHARDS splits a long program into n CTest tests, each
# running every n-th case, so that it still runs in parallel. A failing
# test's output (ctest --output-on-failure) ends with the names of its failed
# cases; one case runs with the program's --gtest_filter. A program none of
# whose cases passed (all skipped) shows as skipped, and fails under CI
# (tests/support/TestMain.cpp). Tests that need a display run on Qt's
# offscreen platform.
find_package(GTest REQUIRED)

set(KESTRAVA_TEST_SKIPPED 77)

function(kestrava_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kestrava_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS} "
                        "(every program runs whole; SHARDS n splits one)")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kestrava_test_main GTest::gtest GTest::gmock)
  kestrava_light_test_code(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(environment "QT_QPA_PLATFORM=offscreen;KESTRAVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test_name ${name})
    set(shard_environment ${environment})
    if(ARG_SHARDS GREATER 1)
      set(test_name ${name}.${shard})
      list(APPEND shard_environment "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${shard}")
    endif()
    add_test(NAME ${test_name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "${shard_environment}"
      SKIP_RETURN_CODE ${KESTRAVA_TEST_SKIPPED})
  endforeach()
endfunction()

# kestrava_benchmark(NAME SOURCES... LIBS ...): a Google Benchmark program.
function(kestrava_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  # Compiled file by file, outside the unity batches.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks UNITY_BUILD OFF)
endfunction()

# kestrava_forbid_widgets(TARGET): the libraries below the user interface
# (the stand-in core, the model, the SWF, compiler and caption libraries) must
# stay usable without QtWidgets. Shared libraries are checked after linking:
# the build fails when the binary needs libQt6Widgets. Every registered target
# is also checked when the project is configured (kestrava_check_widget_free),
# which covers static libraries and what their users would pull in.
set_property(GLOBAL PROPERTY KESTRAVA_WIDGET_FREE_TARGETS "")
function(kestrava_forbid_widgets target)
  set_property(GLOBAL APPEND PROPERTY KESTRAVA_WIDGET_FREE_TARGETS ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}>
              -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoWidgets.cmake
      VERBATIM)
  endif()
endfunction()

# Walks the link closure of a target, failing on Qt6::Widgets.
function(_kestrava_link_closure_has_widgets target chain)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  if(target MATCHES "^Qt6::Widgets$|^Qt6::Widgets[A-Za-z]*Private$")
    message(FATAL_ERROR "${chain} links Qt6::Widgets; it must stay free of widgets")
  endif()
  get_property(seen GLOBAL PROPERTY _KESTRAVA_SEEN)
  if(target IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _KESTRAVA_SEEN ${target})
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(NOT link MATCHES "^\\$<")
      _kestrava_link_closure_has_widgets(${link} "${chain} -> ${link}")
    endif()
  endforeach()
endfunction()

function(kestrava_check_widget_free)
  get_property(targets GLOBAL PROPERTY KESTRAVA_WIDGET_FREE_TARGETS)
  foreach(target ${targets})
    set_property(GLOBAL PROPERTY _KESTRAVA_SEEN "")
    _kestrava_link_closure_has_widgets(${target} ${target})
  endforeach()
endfunction()

# kestrava_hide_unmarked(TARGET): a shared library or module exports only what
# its headers mark with KESTRAVA_EXPORT (platform/Export.h); everything else,
# inline functions and template instances included, binds inside it. The
# dynamic loader then resolves fewer symbols at start-up, and calls inside the
# library skip the procedure linkage table. Its exported functions bind inside
# it too (nothing replaces them): the compiler may inline them, and the linker
# resolves the library's own calls to them instead of leaving a slot for the
# loader. Each build checks that no such slot is left
# (CheckOwnBindings.cmake).
function(kestrava_hide_unmarked target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}>
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckOwnBindings.cmake
    VERBATIM)
endfunction()
