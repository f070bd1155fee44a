# Cross-build for arm64 (Linux phones) on a Debian x86-64 machine with the arm64 architecture
# added: `scripts/cross.sh arm64` installs what it needs and uses this file. Programs and tests
# run under qemu-aarch64. NUXA_CROSS_CC=gcc uses the GNU cross compilers instead of clang
# (clang builds this tree in about a third of the time).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if("$ENV{NUXA_CROSS_CC}" STREQUAL "gcc")
  set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
  set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
else()
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
  set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
  # As Debian's gcc does: a program needs only the libraries it uses (the server no SDL).
  set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--as-needed)
endif()

# The arm64 libraries are installed beside the native ones (multiarch), not in a sysroot.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# No "-L /usr/aarch64-linux-gnu": the programs load the arm64 C library installed beside the
# others (libc6:arm64); mixing in the cross-compiler's copy (another patch release) makes
# programs with threads spin under qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
