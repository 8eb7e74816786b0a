# What `cmake --install` lays out, by component:
#   addins       both add-in folders as the host loads them (module, manifest,
#                button images; Vrelok's version.txt; PDBs where the build made
#                them), into the prefix, which is the host's API/AddIns folder
#   tools        the removal tools, into <prefix>/bin; never into an add-in folder
#   standin-sdk  our stand-in of the host's interface laid out as the SDK is
#                (include/Core, lib/core.lib), for building the real-host
#                configuration where no host is installed (CI)
# A plain `cmake --install` installs the add-ins only.

if(VRELOK_BUILD_ADDINS)
  # The installed version, as the localization's installer writes it: one line,
  # a leading character that is not part of the value, then the version.
  set(_version_txt "${CMAKE_BINARY_DIR}/install/version.txt")
  file(CONFIGURE OUTPUT "${_version_txt}" CONTENT "V@PROJECT_VERSION@\n" @ONLY)

  # Without an artifact keyword, destination and component hold for the module
  # whatever kind the platform makes of it.
  install(TARGETS Vrelok DESTINATION Vrelok COMPONENT addins)
  install(FILES "${VRELOK_ADDINS_DIR}/Vrelok/Vrelok.manifest" "${_version_txt}" DESTINATION Vrelok COMPONENT addins)
  install(DIRECTORY resources/vrelok/Czech resources/vrelok/NewCzech DESTINATION Vrelok/resources COMPONENT addins)
  install(TARGETS Tondrel DESTINATION Tondrel COMPONENT addins)
  install(FILES "${VRELOK_ADDINS_DIR}/Tondrel/Tondrel.manifest" DESTINATION Tondrel COMPONENT addins)
  install(DIRECTORY resources/tondrel/Pruvodce resources/tondrel/Eshop DESTINATION Tondrel/resources COMPONENT addins)
  if(MSVC)
    # For debugging in the host: a Release build has none, a RelWithDebInfo one has.
    install(FILES "$<TARGET_PDB_FILE:Vrelok>" DESTINATION Vrelok COMPONENT addins OPTIONAL)
    install(FILES "$<TARGET_PDB_FILE:Tondrel>" DESTINATION Tondrel COMPONENT addins OPTIONAL)
  endif()
endif()

set(_tools)
foreach(tool Vrelokpurge Vrelokstrip)
  if(TARGET ${tool})
    list(APPEND _tools ${tool})
  endif()
endforeach()
if(_tools)
  # The host's add-in folder holds add-ins, one folder each, and nothing else;
  # the tools are for the user to run, not for the host to find.
  install(CODE [[
    file(TO_CMAKE_PATH "${CMAKE_INSTALL_PREFIX}" _prefix)
    string(TOLOWER "${_prefix}" _prefix)
    if(_prefix MATCHES "/api/addins/*$")
      message(FATAL_ERROR "The removal tools do not go into the host's add-in folder "
        "(${CMAKE_INSTALL_PREFIX}): install them with --component tools --prefix <another folder>.")
    endif()
  ]] COMPONENT tools EXCLUDE_FROM_ALL)
  install(TARGETS ${_tools} DESTINATION bin COMPONENT tools EXCLUDE_FROM_ALL)
endif()

if(VRELOK_SIMULATOR)
  # The import library of the stand-in under the SDK's name: what the real-host
  # configuration links, so CI can build it without the host.
  install(DIRECTORY host/include/Core DESTINATION include COMPONENT standin-sdk EXCLUDE_FROM_ALL)
  install(FILES "$<TARGET_LINKER_FILE:XInterface10>" DESTINATION lib RENAME core.lib
          COMPONENT standin-sdk EXCLUDE_FROM_ALL)
endif()
