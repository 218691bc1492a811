# What both MinGW-w64 toolchain files share; they set CMAKE_SYSTEM_PROCESSOR
# and SPRINZ_MINGW_TRIPLE and include this.
#
# The -posix thread flavour is chosen on purpose: the tests use std::thread
# and std::mutex, which the -win32 flavour of GCC 12 does not provide.
# Everything is linked statically, so the DLL and the programs import only
# system DLLs (no libstdc++, libgcc or libwinpthread DLL beside them).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER   ${SPRINZ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SPRINZ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${SPRINZ_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SPRINZ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(SPRINZ_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${SPRINZ_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${SPRINZ_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${SPRINZ_STATIC_RUNTIME}")

# ctest and try_run start the programs under Wine. Debian's wine launcher
# starts 32-bit programs with wine32 (i386 multiarch) and 64-bit ones with
# wine64, so one launcher serves both targets.
find_program(SPRINZ_WINE wine)
if(NOT SPRINZ_WINE)
  set(SPRINZ_WINE wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPRINZ_WINE})
