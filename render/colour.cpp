#include "render/colour.h"

namespace render {

DacColours dac_colours(const pc::Dac& dac) {
  DacColours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = widen(dac.entry(i));
  return colours;
}

TextColours text_colours(const pc::Machine& machine) {
  TextColours colours;
  for (std::uint8_t i = 0; i < colours.size(); ++i) colours[i] = widen(machine.text_colour(i));
  return colours;
}

const TextColours& standard_text_colours() {
  static const TextColours colours = [] {
    TextColours c;
    for (std::uint8_t i = 0; i < c.size(); ++i) c[i] = widen(pc::standard_text_colour(i));
    return c;
  }();
  return colours;
}

}  // namespace render
