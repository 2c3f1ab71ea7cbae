# Runs at install time (cmake --install): writes the desktop entry naming the installed program
# by its full path under the prefix given then, and refreshes the prefix's file-type caches
# where the tools exist and nothing is staged (DESTDIR empty). FYK_DESKTOP_DIR is set before.
set(program "${CMAKE_INSTALL_PREFIX}/bin/FykAnalysis")
if(program MATCHES "[\"`$\\\\%]")
  message(FATAL_ERROR "The desktop entry cannot name a program under ${CMAKE_INSTALL_PREFIX}: "
                      "choose a prefix without \" ` $ \\ or %")
endif()
# Unquoted where it can be: simple launchers split the command at the first space.
if(program MATCHES "[^A-Za-z0-9/._+-]")
  set(program "\"${program}\"")
endif()
set(FYK_INSTALLED_PROGRAM "${program}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/fykanalysis.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${FYK_DESKTOP_DIR}/fykanalysis.desktop.in" "${entry}" @ONLY)
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(FYK_UPDATE_MIME update-mime-database)
  find_program(FYK_UPDATE_DESKTOP update-desktop-database)
  if(FYK_UPDATE_MIME)
    execute_process(COMMAND "${FYK_UPDATE_MIME}" "${CMAKE_INSTALL_PREFIX}/share/mime")
  endif()
  if(FYK_UPDATE_DESKTOP)
    execute_process(COMMAND "${FYK_UPDATE_DESKTOP}" "${CMAKE_INSTALL_PREFIX}/share/applications")
  endif()
endif()
