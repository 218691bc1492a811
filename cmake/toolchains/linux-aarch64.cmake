# Cross build for ARM64 Linux with Debian's aarch64-linux-gnu compilers and
# the arm64 half of the archive (multiarch -dev packages).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER   aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch puts the arm64 libraries under /usr/lib/aarch64-linux-gnu and
# shares /usr/include; the compiler's own sysroot holds libc.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# ctest and try_run start the programs under qemu's user-mode emulator,
# with the cross libc as its root for the dynamic loader.
find_program(SPRINZ_QEMU qemu-aarch64)
if(NOT SPRINZ_QEMU)
  set(SPRINZ_QEMU qemu-aarch64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPRINZ_QEMU};-L;/usr/aarch64-linux-gnu)
