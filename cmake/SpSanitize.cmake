# The sanitizer build (SP_BUILD_FUZZ): one clang build folder in which the
# logic libraries are instrumented for coverage and checked by the address
# and undefined-behaviour sanitizers. The fuzz targets link the fuzzer
# runtime; the logic test programs link the same libraries without it and run
# through CTest. Widgets and OpenGL stay out of it: libraries and tests whose
# name ends in "Widgets" or "GL", that link Qt's widget modules or such a
# library, and tests that need a display, are not built there, but for the
# few window programs marked SANITIZE (sp_add_test), which bring the
# libraries they link. The leak
# check knows the leaks of system libraries from tests/sanitize/lsan.supp
# (scripts/test sets LSAN_OPTIONS).

# Sets <out> to TRUE when the target (one of ours or an imported one) is free
# of widgets and of our OpenGL targets, following what it links.
function(sp_is_logic target out)
  set(${out} TRUE PARENT_SCOPE)
  if(target MATCHES "^Qt6::(Widgets|OpenGLWidgets|PrintSupport)$")
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(_imported ${target} IMPORTED)
  if(_imported)
    return()
  endif()
  if(target MATCHES "(Widgets|GL)$")
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  get_target_property(_libs ${target} LINK_LIBRARIES)
  if(NOT _libs)
    return()
  endif()
  foreach(_lib IN LISTS _libs)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
    if(_lib MATCHES "^\\$<")
      continue()
    endif()
    sp_is_logic(${_lib} _ok)
    if(NOT _ok)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Sets <out> to TRUE when a test program of these libraries and environment
# belongs in the sanitizer build.
function(sp_is_logic_test name out)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "(Widgets|GL)$" OR "${ARG_ENV}" MATCHES "QT_QPA_PLATFORM=xcb")
    return()
  endif()
  foreach(_lib IN LISTS ARG_LIBS)
    sp_is_logic(${_lib} _ok)
    if(NOT _ok)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Takes the libraries of a folder that are no logic libraries out of the
# default build of the sanitizer folder.
function(sp_exclude_non_logic_libraries dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY" OR _type STREQUAL "OBJECT_LIBRARY")
      sp_is_logic(${_t} _ok)
      if(NOT _ok)
        set_target_properties(${_t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      endif()
    endif()
  endforeach()
endfunction()
