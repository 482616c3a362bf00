# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(COBALTRIX_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${COBALTRIX_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COBALTRIX_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${COBALTRIX_MINGW_HOST}-windres)

# Libraries come from the mingw sysroot and from the prefixes of the
# dependency cache (COBALTRIX_MINGW_PREFIXES); programs from the build host.
set(CMAKE_FIND_ROOT_PATH /usr/${COBALTRIX_MINGW_HOST} ${COBALTRIX_MINGW_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COBALTRIX_MINGW_PREFIXES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that need no DLL beyond the system's: static libraries only.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
