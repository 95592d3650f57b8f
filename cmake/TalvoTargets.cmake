# talvo_add_library(NAME [SHARED|STATIC] SOURCES ... DEPS ...)
# One CMake library per layer; the layer's folder is its include root, so
# headers are included as "db/Query.h" style paths relative to the layer's parent.
function(talvo_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} PRIVATE <QtCore>)
  if(NOT ARG_STATIC)
    # Installed beside each other in the private folder: each finds the others there.
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} LIBRARY DESTINATION ${TALVO_PRIVATE_LIBDIR})
  endif()
endfunction()

# talvo_add_test(NAME LABEL [PLAIN_MAIN] SOURCES ... DEPS ...)
# One test executable per area; every GoogleTest case becomes a ctest test
# carrying the area's label, run headless. PLAIN_MAIN is for areas of a platform
# library that sits under the engine: GoogleTest's own main instead of the test
# support (suite fixtures, UI driver), so their tests build without the layers above.
function(talvo_add_test name label)
  cmake_parse_arguments(ARG "PLAIN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_PLAIN_MAIN)
    set(support GTest::gtest_main)
  else()
    set(support talvo_testsupport)
  endif()
  target_link_libraries(${name} PRIVATE ${support} ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} PRIVATE <QtCore> <gtest/gtest.h>)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# talvo_add_server_tests(NAME [FILTER gtest-filter])
# The test executable's cases once more on the PostgreSQL server: each case's suite
# database is a database of its own in the private cluster that ctest starts for
# the label server (tests/CMakeLists.txt, fixture pg_cluster).
function(talvo_add_server_tests name)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "postgresql."
    TEST_FILTER "${ARG_FILTER}"
    # One variable only: a list here would be split into properties of its own. The
    # test main makes the platform offscreen, the fixture finds the build's cluster.
    PROPERTIES LABELS server FIXTURES_REQUIRED pg_cluster TIMEOUT 300 ENVIRONMENT "TALVO_TEST_BACKEND=postgresql")
endfunction()
