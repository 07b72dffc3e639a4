# The tools that make the content records and the VGA font run on the build machine, not in the browser:
# the web build takes them from a native build of this tree (PRESENTER_NATIVE_TOOLS: its tools/ folder),
# under the names the native build gives its own targets, so that content/ and render/ build alike.
set(PRESENTER_NATIVE_TOOLS "" CACHE PATH "The tools/ folder of a native build (content_compiler, fontgen)")
foreach(tool content_compiler fontgen drive_caps)
  if(NOT EXISTS "${PRESENTER_NATIVE_TOOLS}/${tool}")
    message(FATAL_ERROR "${tool} not found in PRESENTER_NATIVE_TOOLS='${PRESENTER_NATIVE_TOOLS}': build the native "
                        "tools first (scripts/build-web does)")
  endif()
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "${PRESENTER_NATIVE_TOOLS}/${tool}")
endforeach()

# The render tool, a program of the native build (in its bin/), draws the page's previews and favicon
# from the programs' own art.
set(PRESENTER_NATIVE_RENDER "" CACHE FILEPATH "The render tool of a native build (its bin/render)")
if(NOT EXISTS "${PRESENTER_NATIVE_RENDER}")
  message(FATAL_ERROR "the render tool not found in PRESENTER_NATIVE_RENDER='${PRESENTER_NATIVE_RENDER}': build it "
                      "natively first (scripts/build-web does)")
endif()

# The platform ends a program by throwing up to its entry, through code the page suspends and resumes
# while the program waits (Asyncify): every object is built with exceptions on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
