# Which host the add-ins are built for: our stand-in of the host's interface with
# the simulated host (the default), or the real host through its SDK.
#
# The real host's SDK lies in the user's application data, under the host's
# folder, which has had two names: "Autodesk Fusion 360" (older installations)
# and "Autodesk Fusion". Either may be there; the SDK is looked for, not assumed,
# so a wrong folder stops here and not at the first include.

set(VRELOK_HOST_SDK "" CACHE PATH
  "The host SDK's CPP folder (include/Core/CoreAll.h, lib/core.lib); empty: looked for when VRELOK_REAL_HOST is on")
option(VRELOK_REAL_HOST "Build the add-ins for the real host, against its SDK" OFF)

set(VRELOK_HOST_SDK_DIR "")
if(VRELOK_BUILD_ADDINS AND (VRELOK_REAL_HOST OR VRELOK_HOST_SDK))
  set(_candidates)
  if(VRELOK_HOST_SDK)
    list(APPEND _candidates "${VRELOK_HOST_SDK}")
  elseif(DEFINED ENV{APPDATA})
    file(TO_CMAKE_PATH "$ENV{APPDATA}" _appdata)
    foreach(_host "Autodesk Fusion" "Autodesk Fusion 360")
      list(APPEND _candidates "${_appdata}/Autodesk/${_host}/API/CPP")
    endforeach()
  endif()
  set(_tried "")
  foreach(_sdk IN LISTS _candidates)
    if(EXISTS "${_sdk}/include/Core/CoreAll.h" AND EXISTS "${_sdk}/lib/core.lib")
      set(VRELOK_HOST_SDK_DIR "${_sdk}")
      break()
    endif()
    string(APPEND _tried "\n  ${_sdk}")
  endforeach()
  if(NOT VRELOK_HOST_SDK_DIR)
    if(NOT _candidates)
      set(_tried "\n  (none: APPDATA is not set)")
    endif()
    message(FATAL_ERROR "The host's SDK was not found: none of these folders holds "
      "include/Core/CoreAll.h and lib/core.lib:${_tried}\n"
      "Install and start the host once, or give the SDK's CPP folder with -DVRELOK_HOST_SDK=<folder>.")
  endif()
  message(STATUS "The host's SDK: ${VRELOK_HOST_SDK_DIR}")
  # The add-ins install into the host's own add-in folder, beside the SDK.
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    get_filename_component(_api "${VRELOK_HOST_SDK_DIR}" DIRECTORY)
    set(CMAKE_INSTALL_PREFIX "${_api}/AddIns" CACHE PATH "Install prefix: the host's add-in folder" FORCE)
  endif()
endif()
