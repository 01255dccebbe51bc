# Cross-building for 64-bit Windows with Debian's MinGW-w64
# (gcc-mingw-w64-x86-64; g++-mingw-w64-x86-64 for C++):
#   cmake -S ... -B ... -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The compilers of the posix thread model: Qt 6 and the C++ standard
# library's threads, mutexes and condition variables need it (the win32
# model has none of them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QS_MINGW_PREFIX}-windres)

# Headers and libraries from the Windows sysroot (and the folders a build
# adds to CMAKE_FIND_ROOT_PATH, the Windows Qt among them) only; programs
# (the build's own tools) from this machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
