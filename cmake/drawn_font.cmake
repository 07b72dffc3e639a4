# A font drawn by hand, glyph by glyph, turned into a C++ source at build time:
#
#   cmake -DDRAWN=FONT.txt -DOUT=FONT.cpp -DNAME=VARIABLE -P cmake/drawn_font.cmake
#
# FONT.txt: lines starting with "# " are comments; each glyph is a line of its code (two hexadecimal
# digits, 00 up, every code in order) and its name, then eight rows of eight pixels, # lit and . dark.
# The 128 glyphs drawn become 256: each inverted at its code + 80, the half a screen shows for bit 7.
# The source defines the font `const Font VARIABLE` of pc/fonts.h, one byte a row with bit 7 the leftmost
# pixel, as the character generator takes a font. A line that is not as this says stops the
# build with its number and the reason.
foreach(v DRAWN OUT NAME)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "drawn_font.cmake needs -D${v}=...")
  endif()
endforeach()
set(glyph_count 128)
file(STRINGS ${DRAWN} lines)
set(rows "")
set(inverted "")
set(code -1)
set(rows_of_glyph 8)
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line MATCHES "^# " OR line STREQUAL "#")
    continue()
  endif()
  if(line MATCHES "^([0-9A-F][0-9A-F]) [^ ]")
    if(NOT rows_of_glyph EQUAL 8)
      message(FATAL_ERROR "${DRAWN}:${number}: the glyph before has ${rows_of_glyph} rows, not 8")
    endif()
    math(EXPR code "${code} + 1")
    math(EXPR said "0x${CMAKE_MATCH_1}")
    if(NOT said EQUAL code)
      message(FATAL_ERROR "${DRAWN}:${number}: glyph ${CMAKE_MATCH_1} where the next in order is ${code}")
    endif()
    set(rows_of_glyph 0)
    string(APPEND rows "\n   ")
    string(APPEND inverted "\n   ")
  elseif(line MATCHES "^[.#][.#][.#][.#][.#][.#][.#][.#]$")
    if(code LESS 0 OR rows_of_glyph EQUAL 8)
      message(FATAL_ERROR "${DRAWN}:${number}: a row of pixels outside a glyph's eight")
    endif()
    set(byte 0)
    foreach(x RANGE 7)
      string(SUBSTRING "${line}" ${x} 1 pixel)
      if(pixel STREQUAL "#")
        math(EXPR byte "${byte} | (0x80 >> ${x})")
      endif()
    endforeach()
    math(EXPR byte_hex "${byte}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR flipped_hex "${byte} ^ 0xFF" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND rows " ${byte_hex},")
    string(APPEND inverted " ${flipped_hex},")
    math(EXPR rows_of_glyph "${rows_of_glyph} + 1")
  else()
    message(FATAL_ERROR "${DRAWN}:${number}: neither a glyph's code and name nor eight pixels of # and .")
  endif()
endforeach()
math(EXPR drawn "${code} + 1")
if(NOT drawn EQUAL glyph_count OR NOT rows_of_glyph EQUAL 8)
  message(FATAL_ERROR "${DRAWN}: ${drawn} glyphs drawn, the last with ${rows_of_glyph} rows: a font has ${glyph_count} of 8")
endif()
file(WRITE ${OUT}.tmp
     "// Made at build time from ${DRAWN} by cmake/drawn_font.cmake: do not edit.\n"
     "#include <cstdint>\n\n#include \"pc/fonts.h\"\n\nnamespace pc::fonts {\n\nnamespace {\n\n"
     "const std::uint8_t rows[256 * 8] = {${rows}${inverted}\n};\n\n}  // namespace\n\n"
     "const Font ${NAME}{8, 256, rows, 0};\n\n}  // namespace pc::fonts\n")
file(RENAME ${OUT}.tmp ${OUT})
