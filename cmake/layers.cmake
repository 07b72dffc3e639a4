# Each library publishes its own headers and no others: a folder of the build tree holds links to
# them under the names the code includes them by ("pc/machine.h"), and that folder is the library's
# public include directory. Code that includes a header of a library it does not link to does not
# build, so that the layers (pc <- render <- hosts, pc <- common <- the programs) hold by the build.
#
#   publish_headers(TARGET pattern...)
#
# The patterns are globs relative to the project's root ("pc/*.h"); a header added later is linked
# when the build next looks (CONFIGURE_DEPENDS).
function(publish_headers target)
  set(root ${CMAKE_BINARY_DIR}/published/${target})
  set(patterns)
  foreach(pattern ${ARGN})
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${pattern})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${patterns})
  if(NOT headers)
    message(FATAL_ERROR "publish_headers(${target}): no header matches ${ARGN}")
  endif()
  file(REMOVE_RECURSE ${root})
  foreach(header ${headers})
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(folder ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${root}/${name} SYMBOLIC)
  endforeach()
  add_dependencies(${target} presenter_includes)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Every form of include held to the layers (cmake/check_includes.cmake says what is refused and why),
# over every source and header of the tree, before any library that publishes headers builds.
file(GLOB presenter_folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*)
list(FILTER presenter_folders EXCLUDE REGEX "^(build|\\.)")  # the build trees the tree may hold
set(presenter_include_patterns)
foreach(folder ${presenter_folders})
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    foreach(ending h cpp inc)
      list(APPEND presenter_include_patterns ${PROJECT_SOURCE_DIR}/${folder}/*.${ending})
    endforeach()
  endif()
endforeach()
file(GLOB_RECURSE presenter_include_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${presenter_include_patterns})
list(JOIN presenter_include_sources "\n" presenter_include_list)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/include-check/files.txt CONTENT "${presenter_include_list}\n" @ONLY)
list(TRANSFORM presenter_include_sources PREPEND ${PROJECT_SOURCE_DIR}/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/include-check/passed
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFILES=${CMAKE_BINARY_DIR}/include-check/files.txt
          -DSTAMP=${CMAKE_BINARY_DIR}/include-check/passed -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
  DEPENDS ${presenter_include_sources} ${CMAKE_BINARY_DIR}/include-check/files.txt
          ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
  COMMENT "Checking that every include keeps to the layers"
  VERBATIM)
add_custom_target(presenter_includes DEPENDS ${CMAKE_BINARY_DIR}/include-check/passed)
