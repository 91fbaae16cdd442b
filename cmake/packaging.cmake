# The packages, made by CPack from the install tree (scripts/package.sh runs
# it): on Linux a .deb and a .tar.gz of the same tree, from the mingw-w64
# build a .zip to unpack anywhere on Windows. They land in packages/ of the
# build tree.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the gsi2csv authors")
set(CPACK_PACKAGE_CONTACT "the gsi2csv authors <dev@gsi2csv.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert GSI survey files to a CSV report")
# The long description, in lines short enough for a Debian control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "gsi2csv reads the GSI-8 or GSI-16 measurement file that a total station"
  "writes when its observations are downloaded, and writes a comma-separated"
  "report: one fixed-width line per observation with the point identifier,"
  "the horizontal and vertical angles, the slope distance and the target"
  "height. It asks for the two file names on the console, or takes them from"
  "piped answers or from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB TGZ)
string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} package_system)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${package_system})

# The .deb: installed under /usr, its dependencies (libc6) computed from the
# program by dpkg-shlibdeps, and the files that Debian asks of every package
# (the copyright file, the Debian changelog, compressed manual page and
# changelogs), which debian-files.cmake puts in before the package is made.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The Debian copyright file in its machine-readable form, from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FILTER license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(license_text "")
set(leading ON)
foreach(line IN LISTS license_lines)
  if(leading AND line STREQUAL "")
    continue()
  endif()
  set(leading OFF)
  if(line STREQUAL "")
    string(APPEND license_text " .\n")
  else()
    string(APPEND license_text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" license_text "${license_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(packaging/debian/copyright.in packaging/debian/copyright @ONLY)
set(debian_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
configure_file(packaging/debian/changelog.in packaging/debian/changelog @ONLY)
set(GSI2CSV_DEBIAN_FILES ${PROJECT_BINARY_DIR}/packaging/debian)
set(GSI2CSV_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(GSI2CSV_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR})
set(GSI2CSV_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/project-config.cmake)
configure_file(packaging/project-config.cmake.in packaging/project-config.cmake @ONLY)

include(CPack)
