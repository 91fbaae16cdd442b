# MANUAL.txt of the Windows folder, made from the manual page as Notepad is
# to show it: rendered by groff as plain text 100 columns wide, the WINDOWS
# section first after the synopsis, no line that installs with apt or sudo
# (the Linux way of installing), and CR LF line ends. groff is a tool the
# build already needs for the manual page's own check.
function(write_windows_manual page target)
  find_program(GROFF groff REQUIRED)
  execute_process(
    COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=100n -rHY=0 ${page}
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff could not render ${page} (status ${status})")
  endif()
  # Sections by their headings, which stand in the first column.
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(before "")
  set(windows "")
  set(after "")
  set(part before)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[A-Z]")
      if(line STREQUAL "WINDOWS")
        set(part windows)
      elseif(part STREQUAL "windows" OR line STREQUAL "DESCRIPTION")
        set(part after)
      endif()
    endif()
    if(line MATCHES "(^|[^A-Za-z])(apt|apt-get|sudo)([^A-Za-z]|$)")
      continue()
    endif()
    string(APPEND ${part} "${line}\r\n")
  endforeach()
  string(REPLACE "\\;" ";" manual "${before}${windows}${after}")
  # The text's own last line end became one empty line more.
  string(REGEX REPLACE "(\r\n)+$" "\r\n" manual "${manual}")
  file(WRITE ${target} "${manual}")
endfunction()
