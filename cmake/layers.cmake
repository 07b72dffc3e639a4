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
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
