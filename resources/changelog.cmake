# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Reads CHANGELOG.md, the one list of releases: its newest section must be the project's VERSION,
# whose date the man pages and the metainfo print, and every section becomes an entry of the
# Debian changelog that the package ships.
#
# CHANGELOG.md: a title and an introduction, then per release, newest first,
#   ## 1.2.3 (YYYY-MM-DD)
# followed by paragraphs and "- " lists (continuation lines indented by two spaces), plain text.

# The English weekday of an ISO date, as the Debian changelog's RFC 5322 date needs it
# (Sakamoto's method: 0 is Sunday).
function(_lampenring_weekday iso out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${iso}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday
       "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The collected section as a Debian changelog entry, appended to `debian`; a macro, so that it
# works on the variables of lampenring_read_changelog.
macro(_lampenring_close_section)
  string(STRIP "${entry}" body)
  if(body STREQUAL "")
    message(FATAL_ERROR "${file}: the section of ${section_version} says nothing")
  endif()
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${section_date}")
  math(EXPR month_index "${CMAKE_MATCH_2} - 1")
  list(GET months ${month_index} month)
  _lampenring_weekday("${section_date}" weekday)
  string(APPEND debian "${package} (${section_version}) unstable; urgency=medium\n\n"
         "  ${body}\n\n -- ${maintainer}  ${weekday}, ${CMAKE_MATCH_3} ${month} "
         "${CMAKE_MATCH_1} 00:00:00 +0000\n")
endmacro()

# lampenring_read_changelog(FILE VERSION DATE_VAR DEBIAN_VAR PACKAGE MAINTAINER)
#   DATE_VAR: the date of VERSION's section. DEBIAN_VAR: the whole changelog in Debian's format.
function(lampenring_read_changelog file version date_var debian_var package maintainer)
  file(READ "${file}" text)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(debian "")
  set(section_count 0)
  set(previous_version "")
  set(previous_date "")
  set(entry "")
  set(line_number 0)
  # Line by line through the text itself, not a list made of it, so that a ';' stays what it is.
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    math(EXPR line_number "${line_number} + 1")
    set(where "${file}:${line_number}")

    if(line MATCHES "^## ")
      if(section_count GREATER 0)
        _lampenring_close_section()
        string(APPEND debian "\n")
      endif()
      if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        message(FATAL_ERROR "${where}: a release's heading is '## VERSION (YYYY-MM-DD)': ${line}")
      endif()
      set(section_version ${CMAKE_MATCH_1})
      set(section_date ${CMAKE_MATCH_2})
      if(section_count EQUAL 0)
        if(NOT section_version VERSION_EQUAL version)
          message(FATAL_ERROR "${where}: the newest release is ${section_version}, but the "
                              "project's VERSION is ${version}; both must name the same release")
        endif()
        set(${date_var} ${section_date} PARENT_SCOPE)
      elseif(NOT section_version VERSION_LESS previous_version
             OR NOT section_date STRLESS previous_date)
        message(FATAL_ERROR "${where}: ${section_version} (${section_date}) is not older than "
                            "${previous_version} (${previous_date}) above it: newest first")
      endif()
      set(previous_version ${section_version})
      set(previous_date ${section_date})
      math(EXPR section_count "${section_count} + 1")
      set(entry "")
      continue()
    endif()
    if(section_count EQUAL 0)
      continue()
    endif()

    # Debian's changelog: two spaces before the text, "  * " for an item, at most 79 columns.
    if(line MATCHES "^#")
      message(FATAL_ERROR "${where}: only paragraphs and '- ' lists go into a release's section")
    elseif(line MATCHES "^- (.*)$")
      set(converted "* ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ].*)$")
      set(converted "  ${CMAKE_MATCH_1}")
    else()
      string(STRIP "${line}" converted)
    endif()
    string(LENGTH "  ${converted}" width)
    if(width GREATER 79)
      message(FATAL_ERROR "${where}: longer than Debian's changelog allows (79 bytes with its "
                          "indent of two); wrap the line")
    endif()
    if(converted STREQUAL "")
      # A run of empty lines between paragraphs stays one; the first line of the text needs none.
      if(NOT entry STREQUAL "" AND NOT entry MATCHES "\n$")
        string(APPEND entry "\n")
      endif()
    elseif(entry STREQUAL "")
      set(entry "${converted}")
    else()
      string(APPEND entry "\n  ${converted}")
    endif()
  endwhile()

  if(section_count EQUAL 0)
    message(FATAL_ERROR "${file}: no release in it ('## VERSION (YYYY-MM-DD)')")
  endif()
  _lampenring_close_section()
  set(${debian_var} "${debian}" PARENT_SCOPE)
endfunction()
