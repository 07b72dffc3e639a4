#include "pc/font_numbers.h"

#include <string_view>

#include "pc/fonts.h"

namespace pc {

namespace {
struct Named {
  int number;
  std::string_view name;
};
// The numbers whose fonts SAUCE names (pc/font_names.h reads the same names).
constexpr Named names[] = {
    {0, "IBM VGA"},           {32, "C64 PETSCII unshifted"}, {33, "C64 PETSCII shifted"},
    {37, "Amiga P0T-NOoDLE"}, {38, "Amiga mOsOul"},          {39, "Amiga MicroKnight+"},
    {40, "Amiga Topaz 2+"},   {41, "Amiga MicroKnight"},     {42, "Amiga Topaz 2"},
};
}  // namespace

const Font* numbered_font(int number, int height) {
  // The fonts we have: code page 437 alone, for now.
  return number == 0 ? fonts::find(437, height) : nullptr;
}

std::string numbered_font_name(int number) {
  for (const Named& n : names) {
    if (n.number == number) return std::string(n.name);
  }
  return "font number " + std::to_string(number);
}

}  // namespace pc
