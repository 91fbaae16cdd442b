# Fails unless the DIAGNOSTICS section of the manual page, the one full list
# of the error numbers, lists exactly those of the code's message table (as
# LISTER prints it); unless every number that the runtime can stop with (the
# ErrorNumber enumerators of ERROR_STOP) has a message; unless the README
# keeps no error table of its own, which could fall behind, and sends its
# reader to DIAGNOSTICS instead; and unless the usual numbers that the Windows
# users' README.txt (WINDOWS_README) lists are all numbers of the code.

# The code: one number per line.
execute_process(COMMAND ${LISTER} RESULT_VARIABLE status OUTPUT_VARIABLE listed)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LISTER} failed with status ${status}")
endif()
string(REGEX MATCHALL "[0-9]+" code_numbers "${listed}")

# The runtime's numbers: the enumerators "Name = 6416," of ErrorNumber.
file(READ ${ERROR_STOP} error_stop)
string(REGEX MATCH "enum class ErrorNumber[^}]*" error_enum "${error_stop}")
string(REGEX MATCHALL "= *6[0-9][0-9][0-9]" assignments "${error_enum}")
string(REGEX MATCHALL "6[0-9][0-9][0-9]" runtime_numbers "${assignments}")
if(NOT runtime_numbers)
  message(FATAL_ERROR "no ErrorNumber enumerators found in ${ERROR_STOP}")
endif()
set(without_message ${runtime_numbers})
list(REMOVE_ITEM without_message ${code_numbers})
if(without_message)
  message(FATAL_ERROR "the runtime can stop with ${without_message}, which have no message")
endif()

# The README: no row of an error table, "| 6416 | meaning |", and a pointer
# to the manual page's list.
file(STRINGS ${README} readme_rows REGEX "^\\| *6[0-9][0-9][0-9] *\\|")
file(READ ${README} readme_text)
string(FIND "${readme_text}" "DIAGNOSTICS" readme_pointer)

# The Windows README.txt: the entries of its list of usual numbers, a number
# indented by four blanks and followed by three.
file(STRINGS ${WINDOWS_README} windows_rows REGEX "^    6[0-9][0-9][0-9]   ")
set(windows_numbers)
foreach(row IN LISTS windows_rows)
  string(REGEX MATCH "6[0-9][0-9][0-9]" number "${row}")
  list(APPEND windows_numbers ${number})
endforeach()

# The manual page: the ".B 6416" tags of the list in DIAGNOSTICS.
file(STRINGS ${PAGE} page_lines)
set(page_numbers)
set(in_diagnostics OFF)
foreach(line IN LISTS page_lines)
  if(line MATCHES "^\\.SH ")
    set(in_diagnostics OFF)
    if(line MATCHES "^\\.SH DIAGNOSTICS")
      set(in_diagnostics ON)
    endif()
  elseif(in_diagnostics AND line MATCHES "^\\.B (6[0-9][0-9][0-9])$")
    list(APPEND page_numbers ${CMAKE_MATCH_1})
  endif()
endforeach()

set(code_label "code's message table")
set(page_label "manual page")
set(windows_label "Windows README.txt")
set(failed OFF)
foreach(source code page windows)
  if(NOT ${source}_numbers)
    message(SEND_ERROR "no error numbers found in the ${${source}_label}")
    set(failed ON)
  endif()
  # A number listed twice is as wrong as one missing.
  set(unique ${${source}_numbers})
  list(REMOVE_DUPLICATES unique)
  if(NOT unique STREQUAL "${${source}_numbers}")
    message(SEND_ERROR "the ${${source}_label} lists a number twice: ${${source}_numbers}")
    set(failed ON)
  endif()
endforeach()
set(missing ${code_numbers})
list(REMOVE_ITEM missing ${page_numbers})
if(missing)
  message(SEND_ERROR "the manual page lacks ${missing}, which the code has a message for")
  set(failed ON)
endif()
foreach(document page windows)
  set(extra ${${document}_numbers})
  list(REMOVE_ITEM extra ${code_numbers})
  if(extra)
    message(SEND_ERROR "the ${${document}_label} lists ${extra}, which the code has no message for")
    set(failed ON)
  endif()
endforeach()
if(readme_rows)
  message(SEND_ERROR "the README has an error table of its own (${readme_rows}): "
                     "the manual page's DIAGNOSTICS is the one list")
  set(failed ON)
endif()
if(readme_pointer EQUAL -1)
  message(SEND_ERROR "the README does not send its reader to the manual page's DIAGNOSTICS")
  set(failed ON)
endif()
if(failed)
  message(FATAL_ERROR "README: ${README}\nmanual page: ${PAGE}\nWindows README.txt: ${WINDOWS_README}")
endif()
list(LENGTH code_numbers count)
list(LENGTH windows_numbers windows_count)
message("${count} error numbers, the same in the code and the manual page; "
        "${windows_count} of them in the Windows README.txt; no error table in the README")
