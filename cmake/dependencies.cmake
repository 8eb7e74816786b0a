# The project's dependencies: prepared by scripts/setup.sh in build/deps for
# the builds on this machine, found as CMake packages (vcpkg's, for Visual
# Studio) where build/deps does not have them.

if(BUILD_TESTING)
  # GoogleTest: a mingw build from setup.sh for the Windows builds here, else the package.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_gtest_prefix "${VRELOK_DEPS}/win64-gtest")
  else()
    set(_gtest_prefix "${VRELOK_DEPS}/win32-gtest")
  endif()
  # (The MSVC-ABI compile check here takes its headers too.)
  if(WIN32 AND EXISTS "${_gtest_prefix}")
    find_package(GTest CONFIG REQUIRED PATHS "${_gtest_prefix}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

# A 32-bit Windows build (Vrelokstrip alone) needs none of the add-ins' libraries.
if(NOT VRELOK_BUILD_ADDINS)
  return()
endif()

# spdlog and fmt, header-only everywhere so the add-in carries its logger inside.
# Without thread-local storage: an add-in's module must unload cleanly, and the
# sanitizers' leak check trips over thread-local storage of unloaded modules.
add_library(vrelok_spdlog INTERFACE)
target_compile_definitions(vrelok_spdlog INTERFACE SPDLOG_NO_TLS)
if(WIN32 AND EXISTS "${VRELOK_DEPS}/mingw-include/spdlog")
  # Copies of the machine's headers: a Windows compiler must never see /usr/include.
  target_include_directories(vrelok_spdlog SYSTEM INTERFACE "${VRELOK_DEPS}/mingw-include")
  target_compile_definitions(vrelok_spdlog INTERFACE FMT_HEADER_ONLY)
elseif(NOT WIN32)
  target_compile_definitions(vrelok_spdlog INTERFACE FMT_HEADER_ONLY)
else()
  find_package(fmt CONFIG REQUIRED)
  find_package(spdlog CONFIG REQUIRED)
  target_link_libraries(vrelok_spdlog INTERFACE spdlog::spdlog_header_only fmt::fmt-header-only)
endif()

# zlib. The Windows modules carry it inside: they may import only system DLLs.
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)

# minizip with decryption: compiled from the sources setup.sh prepared (Debian
# switches decryption off), or vcpkg's port, which keeps it on.
set(_mz "${VRELOK_DEPS}/minizip")
if(EXISTS "${_mz}/unzip.c")
  # Files are read through unzip/archive_reader on every system: minizip's
  # own Win32 file functions (iowin32.c) are not built.
  add_library(vrelok_minizip STATIC "${_mz}/unzip.c" "${_mz}/zip.c" "${_mz}/ioapi.c")
  target_include_directories(vrelok_minizip SYSTEM PUBLIC "${_mz}")
  if(MSVC)
    target_compile_options(vrelok_minizip PRIVATE /w)
  else()
    target_compile_options(vrelok_minizip PRIVATE -w)
  endif()
  target_link_libraries(vrelok_minizip PUBLIC ZLIB::ZLIB)
else()
  find_package(unofficial-minizip CONFIG REQUIRED)
  find_path(VRELOK_MINIZIP_INCLUDE unzip.h PATH_SUFFIXES minizip REQUIRED)
  add_library(vrelok_minizip INTERFACE)
  target_include_directories(vrelok_minizip SYSTEM INTERFACE "${VRELOK_MINIZIP_INCLUDE}")
  target_link_libraries(vrelok_minizip INTERFACE unofficial::minizip::minizip ZLIB::ZLIB)
endif()

# libcurl: the Schannel build from setup.sh for Windows here, else the package
# (Debian's natively, vcpkg's with Schannel for Visual Studio).
if(WIN32 AND EXISTS "${VRELOK_DEPS}/win64-curl")
  find_package(CURL CONFIG REQUIRED PATHS "${VRELOK_DEPS}/win64-curl" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(CURL REQUIRED)
endif()
