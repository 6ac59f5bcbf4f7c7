# sp_add_library(<name> DIR <folder> [INCLUDE <dir>] [LIBS <targets>...])
#   One static library per source folder: every .cpp of the folder (not of
#   sub-folders), the folder itself as public include directory (or INCLUDE,
#   for a layer whose headers are included qualified, "Platform/List.h"), and
#   the Qt headers precompiled.
function(sp_add_library name)
  cmake_parse_arguments(ARG "" "DIR;INCLUDE" "LIBS" ${ARGN})
  if(NOT ARG_INCLUDE)
    set(ARG_INCLUDE ${ARG_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  file(GLOB _qrc CONFIGURE_DEPENDS ${ARG_DIR}/*.qrc)
  if(NOT _src)
    return() # a folder without code yet
  endif()
  add_library(${name} STATIC ${_src} ${_hdr} ${_qrc})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE
    <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList>
    <vector> <memory> <string> <functional> <cmath> <cstdint>)
endfunction()

# sp_add_test(<name> DIR <folder> LIBS <targets>... [ENV <var=value>...] [NOMAIN])
#   One GoogleTest program per test folder; each test case becomes one CTest test
#   with a time-out of SP_TEST_TIMEOUT seconds.
#   NOMAIN: the folder brings its own main() (e.g. to create the GUI application).
set(SP_TEST_TIMEOUT 120 CACHE STRING "Seconds after which one test case counts as hung")
function(sp_add_test name)
  cmake_parse_arguments(ARG "NOMAIN" "DIR" "LIBS;ENV" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  foreach(_lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${_lib})
      return() # the library under test has no code yet
    endif()
  endforeach()
  add_executable(${name} ${_src})
  if(ARG_NOMAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE SP_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             SP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QtCore/QString> "${CMAKE_SOURCE_DIR}/tests/common/QtPrinters.h")
  # The environment goes in through env(1), later entries winning, so ENV can
  # override the defaults. (gtest_discover_tests of CMake 3.25 passes only the
  # first entry of a list to the ENVIRONMENT test property.)
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "env;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ARG_ENV}")
  # A test that hangs fails after SP_TEST_TIMEOUT seconds instead of holding the run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${SP_TEST_TIMEOUT})
endfunction()
