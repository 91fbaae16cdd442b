# What `cmake --install` puts where. On Linux the usual tree: bin/gsi2csv,
# share/man/man1/gsi2csv.1 and share/doc/gsi2csv/ with the README, the licence,
# the changelog and the example. On Windows one folder as a user unpacks it:
# gsi2csv.exe beside README.txt (written for Windows users), MANUAL.txt (the
# manual page as text, cmake/windows_manual.cmake), LICENSE.txt and
# CHANGELOG.txt with CR LF line ends (Notepad's), and the example.
include(GNUInstallDirs)

set(example_files ${PROJECT_SOURCE_DIR}/examples/station.gsi ${PROJECT_SOURCE_DIR}/examples/station.csv)

if(WIN32)
  install(TARGETS gsi2csv RUNTIME DESTINATION .)
  set(windows_texts packaging/windows/README.txt README.txt LICENSE LICENSE.txt CHANGELOG.md
                    CHANGELOG.txt)
  while(windows_texts)
    list(POP_FRONT windows_texts source target)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
    file(READ ${PROJECT_SOURCE_DIR}/${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${PROJECT_BINARY_DIR}/windows/${target} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/windows/${target} DESTINATION .)
  endwhile()
  include(${PROJECT_SOURCE_DIR}/cmake/windows_manual.cmake)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                         ${PROJECT_SOURCE_DIR}/man/gsi2csv.1.in)
  write_windows_manual(${PROJECT_BINARY_DIR}/man/gsi2csv.1 ${PROJECT_BINARY_DIR}/windows/MANUAL.txt)
  install(FILES ${PROJECT_BINARY_DIR}/windows/MANUAL.txt DESTINATION .)
  install(FILES ${example_files} DESTINATION examples)
  return()
endif()

install(TARGETS gsi2csv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/man/gsi2csv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# `cmake --build build --target uninstall` removes what the last install put
# in place, as listed in install_manifest.txt.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Removing the files listed in install_manifest.txt")
