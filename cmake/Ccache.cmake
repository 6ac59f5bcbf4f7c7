# Use ccache when it is installed. Precompiled headers need the sloppiness
# settings below, or every compile misses the cache. In depend mode ccache
# hashes the includes that the compiler's dependency file names instead of
# running the preprocessor first: a miss (every compile of a fresh build)
# costs no more than the compile, where the preprocessor added 5 % to it.
find_program(SP_CCACHE ccache)
if(SP_CCACHE)
  set(_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_DEPEND=1
      ${SP_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
endif()
