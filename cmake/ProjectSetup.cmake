# Flags every target of the project links: the language level, the warnings
# and, in the sanitizer flavour, the instrumentation.
option(PROJECT_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(PROJECT_SANITIZERS "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")

add_library(project_flags INTERFACE)
target_compile_features(project_flags INTERFACE cxx_std_20)
target_compile_options(project_flags INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(project_flags INTERFACE QT_NO_FOREACH QT_NO_URL_CAST_FROM_STRING)
if(PROJECT_WARNINGS_AS_ERRORS)
  target_compile_options(project_flags INTERFACE -Werror)
endif()
if(PROJECT_SANITIZERS)
  target_compile_options(project_flags INTERFACE
    -fsanitize=${PROJECT_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_flags INTERFACE -fsanitize=${PROJECT_SANITIZERS})
endif()

set(PROJECT_TEST_DIR "${CMAKE_BINARY_DIR}/tests")
set(PROJECT_BENCH_DIR "${CMAKE_BINARY_DIR}/bench")
# Test data kept in the repository beside the tests.
set(PROJECT_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/tests/corpora")

# add_project_test(NAME SOURCES a.cpp ... LIBS lib ... [DESKTOP] [SERVER] [WIDGET_FREE] [TIMEOUT seconds])
# Offscreen by default; DESKTOP tests run on a private Xvfb display with a
# window manager and a notification area (tests/with-desktop.sh). SERVER tests
# run beside a throwaway PostgreSQL server of their own (tests/with-server.sh). WIDGET_FREE
# tests carry the label the sanitizer run selects. Every test has a time limit,
# and every test function its own, so a stuck modal box fails in seconds.
function(add_project_test name)
  cmake_parse_arguments(T "DESKTOP;SERVER;WIDGET_FREE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE project_flags Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    PROJECT_TEST_DATA_DIR="${PROJECT_TEST_DATA_DIR}"
    PROJECT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_TEST_DIR}")
  if(NOT T_TIMEOUT AND T_DESKTOP)
    set(T_TIMEOUT 180) # a real desktop starts programs and waits for windows
  elseif(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  math(EXPR function_timeout_ms "${T_TIMEOUT} * 1000 / 2")
  set(environment "QTEST_FUNCTION_TIMEOUT=${function_timeout_ms}")
  set(command $<TARGET_FILE:${name}>)
  if(T_SERVER)
    set(command "${PROJECT_SOURCE_DIR}/tests/with-server.sh" ${command})
  endif()
  if(T_DESKTOP)
    add_test(NAME ${name}
      COMMAND "${PROJECT_SOURCE_DIR}/tests/with-desktop.sh" ${command})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    list(APPEND environment "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${command})
    list(APPEND environment "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}")
  if(T_WIDGET_FREE)
    set_tests_properties(${name} PROPERTIES LABELS widget-free)
    set_property(GLOBAL APPEND PROPERTY PROJECT_WIDGET_FREE_TESTS ${name})
  endif()
endfunction()

# The target that builds just the widget-free suites (the sanitizer run's).
function(add_widget_free_tests_target)
  get_property(tests GLOBAL PROPERTY PROJECT_WIDGET_FREE_TESTS)
  add_custom_target(widget_free_tests DEPENDS ${tests})
endfunction()

# add_project_bench(NAME SOURCES a.cpp ... LIBS lib ...): a program that prints figures.
function(add_project_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE project_flags ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BENCH_DIR}")
endfunction()
