# Precompiled headers. A GCC precompiled header of the Qt (and GoogleTest)
# headers is over 100 MB, which every compilation that uses it reads in, and
# building one costs as much as a dozen ordinary files: so there is one for
# all libraries and one for all tests, each built once and reused by every
# target of its kind. Reuse needs the same compile flags in donor and user, so
# the two kinds do not mix, and the donors are small object libraries with
# the flags of their kind.
set(SP_PCH_LIB_HEADERS
    <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList>
    <vector> <memory> <string> <functional> <cmath> <cstdint>)
set(SP_PCH_TEST_HEADERS <gtest/gtest.h> <QtCore/QString> <QtCore/QStringList>
    "${CMAKE_SOURCE_DIR}/tests/common/QtPrinters.h" <vector> <memory> <cmath> <cstdint>)

# Tests and benchmarks are compiled without full debug information (line
# tables are enough for backtraces and sanitizer reports), and tests with
# light optimisation: their own code is checking code, the libraries they
# test keep the release flags.
set(SP_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og -g1>)
# In the sanitizer build the tests' own code is still checked by both
# sanitizers, but unoptimised and without the fuzzers' coverage
# instrumentation, which nothing there reads: optimising instrumented test
# code took three quarters of that build's test compile time.
if(SP_BUILD_FUZZ)
  set(SP_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O0 -g1> -fno-sanitize=fuzzer-no-link)
endif()
# The libraries, too, carry line tables only in the optimised build with
# debug information: full debug information of optimised code helps little
# in a debugger (that is what the Debug build is for) and costs a fifth of
# the compile time and much of the link time of every test program.
set(SP_LIB_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g1>)
# Benchmarks measure the libraries' code as the program runs it, and share
# the libraries' precompiled header: the same flags.
set(SP_BENCH_COMPILE_OPTIONS ${SP_LIB_COMPILE_OPTIONS})
# In the sanitizer build a window or OpenGL library serves the sanitized
# window tests only, which no fuzz target links: it goes without the fuzzers'
# coverage counters and unoptimised, as the tests' own code does (half its
# compile time there; both sanitizers check every access of unoptimised code
# as they do of optimised code, and windows spend their time in Qt).
set(SP_WIN_SANITIZE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O0> -fno-sanitize=fuzzer-no-link)

# Only the targets whose headers declare Qt meta-objects run moc.
function(sp_automoc_if_needed name)
  foreach(_h IN LISTS ARGN)
    file(STRINGS ${_h} _meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(_meta)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# sp_pch_donor_lib([sp_pch_lib | sp_pch_win]): the libraries' donor, or in
# the sanitizer build that of the libraries without coverage counters.
function(sp_pch_donor_lib)
  set(_donor sp_pch_lib)
  if(ARGC GREATER 0)
    set(_donor ${ARGV0})
  endif()
  if(TARGET ${_donor})
    return()
  endif()
  add_library(${_donor} OBJECT ${CMAKE_SOURCE_DIR}/cmake/sp_pch.cpp)
  target_link_libraries(${_donor} PRIVATE Qt6::Core Qt6::Gui)
  target_compile_options(${_donor} PRIVATE ${SP_LIB_COMPILE_OPTIONS})
  if(_donor STREQUAL "sp_pch_win")
    target_compile_options(${_donor} PRIVATE ${SP_WIN_SANITIZE_OPTIONS})
  endif()
  target_precompile_headers(${_donor} PRIVATE ${SP_PCH_LIB_HEADERS})
endfunction()

function(sp_pch_donor_test)
  if(TARGET sp_pch_test)
    return()
  endif()
  add_library(sp_pch_test OBJECT ${CMAKE_SOURCE_DIR}/cmake/sp_pch.cpp)
  target_link_libraries(sp_pch_test PRIVATE Qt6::Core Qt6::Gui GTest::gtest)
  sp_test_flags(sp_pch_test)
  target_precompile_headers(sp_pch_test PRIVATE ${SP_PCH_TEST_HEADERS})
endfunction()

# The compile flags every test program shares (and its precompiled header).
function(sp_test_flags name)
  target_compile_definitions(${name} PRIVATE SP_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             SP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_compile_options(${name} PRIVATE ${SP_TEST_COMPILE_OPTIONS})
endfunction()

# sp_add_library(<name> DIR <folder> [INCLUDE <dir>] [LIBS <targets>...]
#                [PRIVATE_LIBS <targets>...])
#   One static library per source folder: every .cpp of the folder (not of
#   sub-folders), the folder itself as public include directory (or INCLUDE,
#   for a layer whose headers are included qualified, "Platform/List.h"), and
#   the libraries' precompiled header. LIBS are what the library's headers
#   show, PRIVATE_LIBS what only its sources use.
function(sp_add_library name)
  cmake_parse_arguments(ARG "" "DIR;INCLUDE" "LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_INCLUDE)
    set(ARG_INCLUDE ${ARG_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  file(GLOB _qrc CONFIGURE_DEPENDS ${ARG_DIR}/*.qrc)
  if(NOT _src)
    return() # a folder without code yet
  endif()
  # The layers stay in the order of their declaration: a library links only
  # libraries declared before it (imported ones, "Qt6::Core", are below all).
  foreach(_lib IN LISTS ARG_LIBS ARG_PRIVATE_LIBS)
    if(NOT _lib MATCHES "::" AND NOT TARGET ${_lib})
      message(FATAL_ERROR "${name} links ${_lib}, which is not declared before it: "
                          "declare the libraries lower layers first")
    endif()
  endforeach()
  add_library(${name} STATIC ${_src} ${_hdr} ${_qrc})
  # Library sources compile in batches as well, which halves a clean
  # build: each source spends much of its time on the headers it shares with
  # its neighbours. File-local helpers (anonymous namespace, static) therefore
  # need names of their own in the library; a helper that two sources need
  # goes into a header.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${SP_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${SP_UNITY_BATCH_SIZE})
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage> ${SP_LIB_COMPILE_OPTIONS})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  sp_automoc_if_needed(${name} ${_hdr})
  # In the sanitizer build, a window or OpenGL library is there for the
  # sanitized window tests only (SP_WIN_SANITIZE_OPTIONS), still checked by
  # both sanitizers.
  set(_donor sp_pch_lib)
  if(SP_BUILD_FUZZ)
    sp_is_logic(${name} _logic)
    if(NOT _logic)
      target_compile_options(${name} PRIVATE ${SP_WIN_SANITIZE_OPTIONS})
      set(_donor sp_pch_win)
    endif()
  endif()
  sp_pch_donor_lib(${_donor})
  target_precompile_headers(${name} REUSE_FROM ${_donor})
endfunction()

# sp_own_unit(<library> <source>...)
#   Keeps library sources out of the unity batches, each its own archive
#   member: for the check programs that compile a unit themselves (with a
#   sanitizer) and link the rest of its library uninstrumented, whose copy
#   of the unit must then not come along with a neighbour.
function(sp_own_unit lib)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${lib} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# sp_add_test(<name> DIR <folder> LIBS <targets>... [ENV <var=value>...] [NOMAIN]
#             [SANITIZE] [SANITIZED_SECONDS <s>])
#   One GoogleTest program per test folder; each test case becomes one CTest test
#   with a time-out of SP_TEST_TIMEOUT seconds (in the sanitizer build, the
#   logic test programs only, each one test as a whole).
#   NOMAIN: the folder brings its own main() (e.g. to create the GUI application).
set(SP_TEST_TIMEOUT 120 CACHE STRING "Seconds after which one test case counts as hung")
# LOCK names a resource the program's cases may not share with other cases
# holding it at the same time. The cases of a program on the X display
# (ENV QT_QPA_PLATFORM=xcb) share it with no other: a window shown by one
# process takes the keyboard focus and the X clipboard from the windows of
# another, so the focus, edit and clipboard behaviour under test would
# change under it.
# SANITIZE: a program of windows that the sanitizer build runs as well (on
# the display, with the libraries it needs built there for it).
# SANITIZED_SECONDS: about how long the whole program takes in the sanitizer
# build (its CTest COST there), for the long ones: CTest starts them first,
# and scripts/test splits the programs of windows among its displays by it
# while the folder has no times of its own yet.
function(sp_add_test name)
  cmake_parse_arguments(ARG "NOMAIN;SANITIZE" "DIR;LOCK;SANITIZED_SECONDS" "LIBS;ENV" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  foreach(_lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${_lib})
      return() # the library under test has no code yet
    endif()
  endforeach()
  if(SP_BUILD_FUZZ)
    sp_is_logic_test(${name} _logic LIBS ${ARG_LIBS} ENV ${ARG_ENV})
    if(NOT _logic AND NOT ARG_SANITIZE)
      return() # the sanitizer build runs the logic tests and the few SANITIZE programs
    endif()
  endif()
  add_executable(${name} ${_src})
  if(ARG_NOMAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  sp_test_flags(${name})
  # Test sources compile in batches: each source alone spends much of its
  # time on what they all share (the test framework, Qt, the headers under
  # test). Helpers in a source's anonymous namespace therefore need names of
  # their own in the program; a shared helper goes into a header. (GCC warns
  # of such helpers as if they came from headers.)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${SP_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${SP_UNITY_BATCH_SIZE})
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  file(GLOB _hdr CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  sp_automoc_if_needed(${name} ${_src} ${_hdr})
  sp_pch_donor_test()
  target_precompile_headers(${name} REUSE_FROM sp_pch_test)
  # The environment goes in through env(1), later entries winning, so ENV can
  # override the defaults. (gtest_discover_tests of CMake 3.25 passes only the
  # first entry of a list to the ENVIRONMENT test property.)
  # FONTCONFIG_FILE (tests/CMakeLists.txt) shows the tests the fonts of the
  # control images only.
  set(_env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)
  if(SP_TEST_FONTCONFIG_FILE)
    list(APPEND _env FONTCONFIG_FILE=${SP_TEST_FONTCONFIG_FILE})
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${_env};${ARG_ENV}")
  # A test that hangs fails after SP_TEST_TIMEOUT seconds instead of holding the run.
  if(SP_BUILD_FUZZ)
    # The sanitizer build runs each program once, as one test: a process
    # under the sanitizers takes seconds to start, which one test a case
    # would pay hundreds of times.
    add_test(NAME ${name} COMMAND ${name})
    math(EXPR _timeout "${SP_TEST_TIMEOUT} * 10")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${_timeout})
    if(ARG_SANITIZED_SECONDS)
      set_tests_properties(${name} PROPERTIES COST ${ARG_SANITIZED_SECONDS})
    endif()
    if("QT_QPA_PLATFORM=xcb" IN_LIST ARG_ENV)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x11-display LABELS x11)
    endif()
  else()
    set(_props TIMEOUT ${SP_TEST_TIMEOUT})
    set(_locks ${ARG_LOCK})
    if("QT_QPA_PLATFORM=xcb" IN_LIST ARG_ENV)
      list(APPEND _locks x11-display)
      list(APPEND _props LABELS x11)
    endif()
    if(_locks)
      list(JOIN _locks "\\;" _locks)
      list(APPEND _props RESOURCE_LOCK "${_locks}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${_props})
  endif()
endfunction()
