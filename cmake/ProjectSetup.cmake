# Flags every target of the project links: the language level and the warnings.
add_library(project_flags INTERFACE)
target_compile_features(project_flags INTERFACE cxx_std_20)
target_compile_options(project_flags INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(project_flags INTERFACE QT_NO_FOREACH QT_NO_URL_CAST_FROM_STRING)

set(PROJECT_TEST_DIR "${CMAKE_BINARY_DIR}/tests")
set(PROJECT_BENCH_DIR "${CMAKE_BINARY_DIR}/bench")
# Public test data shipped beside the project (read in place, never copied).
set(SHARED_CORPORA_DIR "${PROJECT_SOURCE_DIR}/../shared/corpora")

# add_project_test(NAME SOURCES a.cpp ... LIBS lib ... [DESKTOP])
# Offscreen by default; DESKTOP tests run on a private Xvfb display with a
# window manager and a notification area (tests/with-desktop.sh).
function(add_project_test name)
  cmake_parse_arguments(T "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE project_flags Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    SHARED_CORPORA_DIR="${SHARED_CORPORA_DIR}"
    PROJECT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_TEST_DIR}")
  if(T_DESKTOP)
    add_test(NAME ${name}
      COMMAND "${PROJECT_SOURCE_DIR}/tests/with-desktop.sh" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" RUN_SERIAL TRUE)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# add_project_bench(NAME SOURCES a.cpp ... LIBS lib ...): a program that prints figures.
function(add_project_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE project_flags ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BENCH_DIR}")
endfunction()
