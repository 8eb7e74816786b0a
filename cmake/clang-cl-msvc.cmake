# Compiles for the MSVC ABI (x86_64-pc-windows-msvc) on Linux with clang-cl, to
# prove the sources build for the real host. LLVM's libc++ stands in for MSVC's
# library and Wine's headers for the C runtime's and the Windows SDK's. Nothing
# links here: there is neither an MSVC runtime nor the host's core.lib.
set(CMAKE_SYSTEM_NAME Windows)
# VRELOK_MSVC_TARGET: x86_64-pc-windows-msvc (the add-ins) or i686-pc-windows-msvc (Vrelokstrip).
if(NOT VRELOK_MSVC_TARGET)
  set(VRELOK_MSVC_TARGET x86_64-pc-windows-msvc)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VRELOK_MSVC_TARGET)
if(VRELOK_MSVC_TARGET MATCHES "^i686")
  set(CMAKE_SYSTEM_PROCESSOR X86)
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()
set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_RC_COMPILER "${CMAKE_CURRENT_LIST_DIR}/llvm-rc-utf8")
set(CMAKE_MT llvm-mt-14)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Objects only: nothing may wait for a link (tests/CMakeLists.txt).
set(VRELOK_COMPILE_ONLY ON)

set(_shim "${CMAKE_CURRENT_LIST_DIR}/msvc-abi-shim.h")
set(_flags "--target=${VRELOK_MSVC_TARGET} -fms-compatibility-version=19.29 /X \
-imsvc /usr/lib/llvm-14/include/c++/v1 -imsvc /usr/include/wine/wine/msvcrt -imsvc /usr/include/wine/wine/windows \
-D_LIBCPP_NO_VCRUNTIME -DWINE_UNICODE_NATIVE /FI${_shim}")
set(CMAKE_C_FLAGS_INIT "${_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_flags}")
set(CMAKE_RC_FLAGS_INIT "/I /usr/include/wine/wine/windows")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
