# The release date of PROJECT_VERSION, read from its heading in CHANGELOG.md
# ("## [1.0.0] - 2026-12-18"), so that the version and its date are each
# written once. Sets GSI2CSV_RELEASE_DATE (2026-12-18), GSI2CSV_RELEASE_YEAR and
# GSI2CSV_RELEASE_DATE_RFC2822 (Fri, 18 Dec 2026 12:00:00 +0000, the form of a
# Debian changelog). A version not yet in the changelog is dated today.
function(gsi2csv_release_date)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
       REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")
  if(release_heading MATCHES "([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
    set(GSI2CSV_RELEASE_DATE ${CMAKE_MATCH_0})
  else()
    string(TIMESTAMP GSI2CSV_RELEASE_DATE "%Y-%m-%d" UTC)
    message(STATUS "CHANGELOG.md has no entry for ${PROJECT_VERSION}: dated today")
  endif()

  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${GSI2CSV_RELEASE_DATE})
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "${CMAKE_MATCH_2}")
  set(day_digits ${CMAKE_MATCH_3})
  math(EXPR day "${CMAKE_MATCH_3}")
  # Zeller's congruence, with January and February as months 13 and 14 of the
  # year before; 0 is Saturday.
  set(zeller_month ${month})
  set(zeller_year ${year})
  if(month LESS 3)
    math(EXPR zeller_month "${month} + 12")
    math(EXPR zeller_year "${year} - 1")
  endif()
  math(EXPR weekday "(${day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} \
    + ${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
  set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekday_names ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET month_names ${month_index} month_name)
  set(GSI2CSV_RELEASE_DATE ${GSI2CSV_RELEASE_DATE} PARENT_SCOPE)
  set(GSI2CSV_RELEASE_YEAR ${year} PARENT_SCOPE)
  set(GSI2CSV_RELEASE_DATE_RFC2822
      "${weekday_name}, ${day_digits} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
gsi2csv_release_date()
