# The build tree's render tool is linked statically (tools/render/CMakeLists.txt says why): a library its
# code uses is named through presenter_library, its static archives (those it needs after it) for a
# program whose PRESENTER_STATIC_LINK property is set, the shared library's target for every other program
# (the player, the tests, the benchmarks, the render tool the package installs).
option(PRESENTER_RENDER_STATIC "Link the render tool statically" ON)
if(PRESENTER_SANITIZE)
  set(PRESENTER_RENDER_STATIC OFF)  # the sanitizers' runtime is a shared library
endif()
function(presenter_library out target)
  set(static "$<BOOL:$<TARGET_PROPERTY:PRESENTER_STATIC_LINK>>")
  set(items "$<$<NOT:${static}>:${target}>")
  if(PRESENTER_RENDER_STATIC)
    foreach(archive ${ARGN})
      find_library(presenter_static_${archive} NAMES lib${archive}.a REQUIRED)
      list(APPEND items "$<${static}:${presenter_static_${archive}}>")
    endforeach()
  endif()
  set(${out} ${items} PARENT_SCOPE)
endfunction()
