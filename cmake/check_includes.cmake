# The include check (cmake/layers.cmake runs it before any library builds): the layers hold for every
# form of #include, not only for "lib/x.h". The compiler refuses a "lib/x.h" of a library the target
# does not link, since only the linked libraries' published folders are on its include path; what
# else could reach a header is refused here, over every source and header of the tree:
#
#   ".." anywhere in an include's path        it climbs out of the folder it was looked up in
#   an absolute path                          it is looked up in no folder at all
#   a quoted name found beside the includer   the compiler looks in the includer's own folder first,
#                                             which holds other libraries' files too ("machine.h"
#                                             from pc/code_pages.cpp, "drive/tree.h" from hosts/)
#   #include of a macro                       what it names is not known before it is expanded
#   a program's include of pc/, render/ or    the programs reach the PC through common/ only; their
#   hosts/ (outside its host side)            host side is main.cpp and play/launch.*
#
# Tests and benchmarks include their own folder's helpers ("program_run.h") by -I, and are held to
# the rest. Run as: cmake -DROOT=source -DFILES=list -DSTAMP=file -P check_includes.cmake
file(STRINGS ${FILES} files)
set(faults)
foreach(file ${files})
  get_filename_component(folder ${ROOT}/${file} DIRECTORY)
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
      list(APPEND faults "${file}: an include of a macro, which this check cannot follow: ${line}")
      continue()
    endif()
    set(form ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND faults "${file}: \"..\" in an include's path: ${path}")
    elseif(IS_ABSOLUTE ${path})
      list(APPEND faults "${file}: an absolute include: ${path}")
    elseif(form STREQUAL "\"" AND EXISTS ${folder}/${path} AND NOT file MATCHES "^(tests|bench)/")
      list(APPEND faults "${file}: \"${path}\" is found beside it, not through a library's published "
                         "headers: include it by its path from the tree's root")
    elseif(file MATCHES "^(viewer|intro|advert|play)/" AND NOT file MATCHES "(^[a-z]+/main\\.cpp|^play/launch\\.(h|cpp))$"
           AND path MATCHES "^(pc|render|hosts)/")
      list(APPEND faults "${file}: a program includes ${path}: the programs reach the PC through common/")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that go round the layers:\n  ${text}")
endif()
file(TOUCH ${STAMP})
