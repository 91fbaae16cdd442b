# Run by CPack in the staging tree of the .deb, after the install and before
# the package is made: puts in the files that Debian asks of every package
# and compresses what it wants compressed, so that the install tree itself
# (and the .tar.gz) stays as `cmake --install` makes it.
#   share/doc/gsi2csv/copyright           the licence, in Debian's form (LICENSE goes)
#   share/doc/gsi2csv/changelog.Debian.gz the package's own changelog
#   share/doc/gsi2csv/changelog.gz        CHANGELOG.md, under Debian's name
#   share/man/man1/gsi2csv.1.gz           the manual page
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${GSI2CSV_INSTALL_DOCDIR})
set(man ${root}/${GSI2CSV_INSTALL_MANDIR}/man1)

find_program(GZIP gzip REQUIRED)
# -n leaves out the name and time, so that the same files give the same package.
function(compress source target)
  execute_process(COMMAND ${GZIP} -9 -n -c ${source} OUTPUT_FILE ${target} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
  file(CHMOD ${target} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

file(COPY_FILE ${GSI2CSV_DEBIAN_FILES}/copyright ${doc}/copyright)
file(CHMOD ${doc}/copyright PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE ${doc}/LICENSE)
compress(${GSI2CSV_DEBIAN_FILES}/changelog ${doc}/changelog.Debian.gz)
compress(${doc}/CHANGELOG.md ${doc}/changelog.gz)
file(REMOVE ${doc}/CHANGELOG.md)
compress(${man}/gsi2csv.1 ${man}/gsi2csv.1.gz)
file(REMOVE ${man}/gsi2csv.1)

# What Debian's own tools would also take out of the program: the compiler's
# .comment and the notes (CPack's strip leaves both).
find_program(STRIP strip REQUIRED)
execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/${GSI2CSV_INSTALL_BINDIR}/gsi2csv RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strip ${root}/${GSI2CSV_INSTALL_BINDIR}/gsi2csv failed")
endif()

# This package is made for direct installation, not for upload to Debian, so
# its first changelog entry closes no "intent to package" bug.
file(WRITE ${root}/share/lintian/overrides/gsi2csv
     "# Made for direct installation, not uploaded to Debian: there is no ITP bug to close.\n"
     "gsi2csv: initial-upload-closes-no-bugs\n")
