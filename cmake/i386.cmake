# Toolchain file for the 32-bit build that checks the published record layout.
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# Debian ships no 32-bit Qt 6: the i386 build leaves the Qt backend out.
set(GESNPX_QT OFF CACHE BOOL "Build the Qt 6 Widgets backend of the window model")
# Nor a 32-bit libacl: the platform copies ACLs without it.
set(GESNPX_ACL OFF CACHE BOOL "Carry POSIX ACLs with libacl")
# Nor a 32-bit GoogleTest: the tests compile Debian's sources of it.
set(GESNPX_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, compiled with the tests; empty to use an installed GoogleTest")
