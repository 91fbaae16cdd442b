# Removes what the last `cmake --install` of this build tree put in place:
# every file listed in install_manifest.txt, then the program's own documentation
# folders (share/doc/gsi2csv and its examples) when they are left empty. Shared
# folders such as bin/ or share/man/man1/ stay. Run from the build tree:
#   cmake --build build --target uninstall
if(NOT EXISTS install_manifest.txt)
  message(FATAL_ERROR "install_manifest.txt is missing: nothing was installed from this build tree")
endif()
file(STRINGS install_manifest.txt installed_files)
set(own_folders)
foreach(installed ${installed_files})
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    message(STATUS "Removing ${installed}")
    file(REMOVE "${installed}")
  endif()
  get_filename_component(folder "${installed}" DIRECTORY)
  if(folder MATCHES "/gsi2csv(/examples)?$")
    list(APPEND own_folders "${folder}")
  endif()
endforeach()
# Deepest first, so that examples/ goes before the folder that holds it.
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(folder ${own_folders})
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
