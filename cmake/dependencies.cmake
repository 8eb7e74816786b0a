# The project's dependencies, as scripts/setup.sh prepares them.

# spdlog and fmt, header-only everywhere so the add-in carries its logger inside.
add_library(vrelok_spdlog INTERFACE)
target_compile_definitions(vrelok_spdlog INTERFACE FMT_HEADER_ONLY)
if(WIN32)
  # The mingw compilers must never see the build machine's /usr/include.
  target_include_directories(vrelok_spdlog SYSTEM INTERFACE "${VRELOK_DEPS}/mingw-include")
endif()

# GoogleTest: the machine's own natively, a mingw build from setup.sh for Windows.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_gtest_prefix "${VRELOK_DEPS}/win64-gtest")
  else()
    set(_gtest_prefix "${VRELOK_DEPS}/win32-gtest")
  endif()
  find_package(GTest CONFIG REQUIRED PATHS "${_gtest_prefix}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(GTest REQUIRED)
endif()

# minizip with decryption, compiled from the sources setup.sh prepared.
set(_mz "${VRELOK_DEPS}/minizip")
if(EXISTS "${_mz}/unzip.c")
  add_library(vrelok_minizip STATIC "${_mz}/unzip.c" "${_mz}/zip.c" "${_mz}/ioapi.c")
  if(WIN32)
    target_sources(vrelok_minizip PRIVATE "${_mz}/iowin32.c")
  endif()
  target_include_directories(vrelok_minizip SYSTEM PUBLIC "${_mz}")
  target_compile_options(vrelok_minizip PRIVATE -w)
  # The Windows modules carry zlib inside: they may import only system DLLs.
  if(WIN32)
    set(ZLIB_USE_STATIC_LIBS ON)
  endif()
  find_package(ZLIB REQUIRED)
  target_link_libraries(vrelok_minizip PUBLIC ZLIB::ZLIB)
endif()

# libcurl: Debian's natively, the Schannel build from setup.sh for 64-bit Windows.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_package(CURL CONFIG PATHS "${VRELOK_DEPS}/win64-curl" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
elseif(NOT WIN32)
  find_package(CURL)
endif()
