# The art formats' table (art/formats.txt) read once, at configure time, into what hangs off it:
#
#   art/format_ids.inc, art/formats.inc   the enum's names and the readers' rows, included by
#                                         art/piece.h and art/formats.cpp (in ${art_formats_generated})
#   fuzz/art_checks.inc                   the readers' fuzz checks by target, for the replay test
#   fuzz-targets.txt                      every fuzz target, for tools/fuzz
#   ART_FORMAT_NAMES                      "ANSI, BIN, ..., Avatar"
#   ART_FORMAT_NAMES_LISTED               "ANSI, BIN, ... and Avatar", as a sentence lists them
#   ART_FORMAT_NAMES_AFTER_ANSI, _BIN     "BIN, XBin, ... and Avatar", "XBin, ... and Avatar"
#   art/format_names.h                    the same as macros, for help texts (target art_format_names)
#   art_fuzz_targets                      the readers' fuzz targets
#   art_mime_types, art_mime_xml          each format's type for the desktop, and their definitions
#   art_format_list(OUT FIRST)            the names from the FIRST-th on (from 0), as a sentence lists them
#
# A line is refused with the reason where it is not as the table's head says.
set(art_formats_file ${PROJECT_SOURCE_DIR}/art/formats.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_formats_file})
set(art_formats_generated ${CMAKE_BINARY_DIR}/generated/art)
set(art_format_name_list)
set(art_fuzz_targets)
set(art_mime_types)
set(art_mime_xml "")
set(ids "")
set(rows "")
set(checks "")
file(STRINGS ${art_formats_file} lines REGEX "^[^#]")
foreach(line ${lines})
  string(REGEX MATCHALL "[^ \t]+" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 7)
    message(FATAL_ERROR "art/formats.txt: not the 7 fields of the table's head: ${line}")
  endif()
  list(GET fields 0 id)
  list(GET fields 1 name)
  list(GET fields 2 extensions)
  list(GET fields 3 mark)
  list(GET fields 4 sauce)
  list(GET fields 5 arrives)
  list(GET fields 6 fuzz)

  if(extensions STREQUAL "-")
    set(extensions "")
  endif()
  string(TOLOWER "${extensions}" lowered)
  if(NOT lowered STREQUAL extensions OR NOT extensions MATCHES "^(\\.[a-z0-9]+(,\\.[a-z0-9]+)*)?$")
    message(FATAL_ERROR "art/formats.txt: ${id}'s extensions are not lower-case .EXT,.EXT: ${extensions}")
  endif()
  string(REPLACE "," " " extensions "${extensions}")

  set(shaped nullptr)
  if(mark STREQUAL "-")
    set(mark "\"\"")
  elseif(mark STREQUAL "shape")
    set(mark "\"\"")
    set(shaped "&shaped_as_${id}")
  else()
    string(REGEX REPLACE "\\\\x[0-9A-Fa-f][0-9A-Fa-f]" "" plain "${mark}")
    if(plain MATCHES "[\"\\\\]")
      message(FATAL_ERROR "art/formats.txt: ${id}'s mark has a quote or a backslash not of \\xHH: ${mark}")
    endif()
    # Each \xHH closes its literal, so that a hex digit after it is a character of its own ("\x04" "1.4").
    string(REGEX REPLACE "(\\\\x[0-9A-Fa-f][0-9A-Fa-f])" "\\1\" \"" mark "${mark}")
    set(mark "\"${mark}\"")
  endif()

  if(sauce STREQUAL "-")
    set(sauce "DataType::none, -1")
  elseif(sauce MATCHES "^character:([a-z_]+)$")
    set(sauce "DataType::character, static_cast<int>(CharacterType::${CMAKE_MATCH_1})")
  elseif(sauce MATCHES "^[a-z_]+$")
    set(sauce "DataType::${sauce}, -1")
  else()
    message(FATAL_ERROR "art/formats.txt: ${id}'s SAUCE is not TYPE or character:FILE_TYPE: ${sauce}")
  endif()

  if(arrives STREQUAL "streamed")
    set(streamed "&open_${id}_stream")
  elseif(arrives STREQUAL "cells")
    set(streamed nullptr)
  else()
    message(FATAL_ERROR "art/formats.txt: ${id} arrives streamed or as cells, not ${arrives}")
  endif()

  if(NOT fuzz STREQUAL "-")
    list(APPEND art_fuzz_targets ${fuzz})
    string(APPEND checks "    {\"${fuzz}\", fuzz::check_${fuzz}},\n")
  endif()
  list(APPEND art_format_name_list ${name})

  # The type a desktop knows the format's files by: text/x-NAME for a format that streams, image/x-NAME
  # for one of cells, its extensions its globs but those other files share (.bin, .asc: a PGP
  # signature), weighed below the desktop's own types, so that an extension another type claims too (an
  # Amiga disk's .adf, a .nfo) stays that type's where the desktop has it.
  if(arrives STREQUAL "streamed")
    set(mime text/x-${id})
  else()
    set(mime image/x-${id})
  endif()
  set(globs "")
  string(REPLACE " " ";" extension_list "${extensions}")
  foreach(e ${extension_list})
    if(NOT e MATCHES "^\\.(bin|asc)$")
      string(APPEND globs "    <glob pattern=\"*${e}\" weight=\"40\"/>\n")
    endif()
  endforeach()
  if(globs)
    list(APPEND art_mime_types ${mime})
    string(APPEND art_mime_xml "  <mime-type type=\"${mime}\">\n    <comment>${name} art</comment>\n${globs}  </mime-type>\n")
  endif()
  string(APPEND ids "    ${id},\n")
  string(APPEND rows "    {Format::${id}, \"${name}\", \"${extensions}\", ${mark}, ${shaped}, ${sauce}, "
                     "&reader<read_${id}>, ${streamed}},\n")
endforeach()

function(art_format_list out first)
  list(SUBLIST art_format_name_list ${first} -1 names)
  list(POP_BACK names last)
  list(JOIN names ", " text)
  if(text)
    set(text "${text} and ${last}")
  else()
    set(text "${last}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
list(JOIN art_format_name_list ", " ART_FORMAT_NAMES)
art_format_list(ART_FORMAT_NAMES_LISTED 0)
# The texts that tell ANSI (and BIN) apart at length list the rest after them.
art_format_list(ART_FORMAT_NAMES_AFTER_ANSI 1)
art_format_list(ART_FORMAT_NAMES_AFTER_BIN 2)

set(made "// Made from art/formats.txt by cmake/art_formats.cmake.\n")
file(CONFIGURE OUTPUT ${art_formats_generated}/art/format_ids.inc CONTENT "${made}${ids}" @ONLY)
file(CONFIGURE OUTPUT ${art_formats_generated}/art/formats.inc CONTENT "${made}${rows}" @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/fuzz/fuzz/art_checks.inc CONTENT "${made}${checks}" @ONLY)
set(names "${made}#pragma once\n\n")
foreach(text ART_FORMAT_NAMES ART_FORMAT_NAMES_LISTED ART_FORMAT_NAMES_AFTER_ANSI ART_FORMAT_NAMES_AFTER_BIN)
  string(APPEND names "#define ${text} \"${${text}}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/names/art/format_names.h CONTENT "${names}" @ONLY)

# The names as help texts take them (art/format_names.h), for any program's help: text, not the readers.
add_library(art_format_names INTERFACE)
target_include_directories(art_format_names INTERFACE ${CMAKE_BINARY_DIR}/generated/names)
