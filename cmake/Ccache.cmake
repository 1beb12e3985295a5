# Use ccache when it is installed. The base directory and the ignored working
# directory let separate build folders of one checkout share cached objects.
find_program(VANTOR_CCACHE ccache)
if(VANTOR_CCACHE)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${VANTOR_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
