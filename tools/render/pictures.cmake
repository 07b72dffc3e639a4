# Pictures of the whole collection, drawn by the render tool, to look at the art as a VGA shows it:
#   cmake --build build --target content_pictures      (into build/pictures/)
#
#   cmake -DRENDER=render -DCONTENT=content/ -DOUT=dir/ -P pictures.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/pieces" "${OUT}/advert")

function(render)
  execute_process(COMMAND "${RENDER}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "render ${ARGN}: ${said}")
  endif()
  string(STRIP "${said}" said)
  message(STATUS "${said}")
endfunction()

render("${CONTENT}/viewer/menu.bin" --out "${OUT}/menu.png")
file(GLOB pieces "${CONTENT}/viewer/pieces/*.ans")
list(SORT pieces)
foreach(piece ${pieces})
  get_filename_component(name "${piece}" NAME_WE)
  render("${piece}" --out "${OUT}/pieces/${name}.png")
endforeach()
foreach(screen screen1 screen2)
  render("${CONTENT}/advert/${screen}.ans" --out "${OUT}/advert/${screen}.png" --screen)
endforeach()
# The menu as the viewer draws it: at start, then scrolled to the last entry.
set(down "\\0\\x50")
render(--program viewer --keys "${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}${down}\\e"
       --out "${OUT}/viewer")
# The intro at each of its two holds: picture A, then picture B.
render(--program intro --keys "  " --out "${OUT}/intro")
