#include "pc/font_names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace pc {

namespace {

struct Mode {
  std::string_view name;
  int height = 16;
  int cell_width = 9;
};

constexpr std::array<Mode, 5> ibm_modes = {{
    {"VGA", 16, 9},
    {"VGA50", 8, 9},
    {"VGA25G", 19, 8},
    {"EGA", 14, 8},
    {"EGA43", 8, 8},
}};

// Other machines' fonts by their SAUCE names: the one carried, or the nearest of that machine's with why.
// Debian's Amiga font is the Workbench's ROM Topaz, which the package does not say of which Kickstart: both
// Topaz names are drawn in it. The "+" fonts are the scene's redrawings of Topaz; P0T-NOoDLE, MicroKnight
// and mO'sOul are the scene's own fonts, none of them in Debian.
struct OtherFont {
  std::string_view name;
  const Font* font = nullptr;
  std::string_view lacking;  // empty where `font` is the one named
};
constexpr std::string_view redrawn_topaz = "the scene's redrawn Topaz is not carried";
constexpr std::string_view scene_font = "the scene's own Amiga font is not carried";
const std::array<OtherFont, 10> other_fonts = {{
    {"Amiga Topaz 1", &fonts::amiga_topaz_8x16, {}},
    {"Amiga Topaz 1+", &fonts::amiga_topaz_8x16, redrawn_topaz},
    {"Amiga Topaz 2", &fonts::amiga_topaz_8x16, {}},
    {"Amiga Topaz 2+", &fonts::amiga_topaz_8x16, redrawn_topaz},
    {"Amiga P0T-NOoDLE", &fonts::amiga_topaz_8x16, scene_font},
    {"Amiga MicroKnight", &fonts::amiga_topaz_8x16, scene_font},
    {"Amiga MicroKnight+", &fonts::amiga_topaz_8x16, scene_font},
    {"Amiga mOsOul", &fonts::amiga_topaz_8x16, scene_font},
    {"C64 PETSCII unshifted", &fonts::c64_upper_8x8, {}},
    {"C64 PETSCII shifted", &fonts::c64_lower_8x8, {}},
}};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_name(text.substr(0, prefix.size()), prefix);
}

// The name up to its first NUL, without the spaces around it.
std::string_view trimmed(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  const auto start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return name.substr(start, name.find_last_not_of(' ') - start + 1);
}

std::string quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

}  // namespace

std::string_view font_family(const Font& font) {
  if (&font == &fonts::amiga_topaz_8x16 || &font == &fonts::amiga_topaz_8x8) return "the Amiga's Topaz";
  if (&font == &fonts::c64_upper_8x16 || &font == &fonts::c64_upper_8x8)
    return "the Commodore 64's upper case and graphics";
  if (&font == &fonts::c64_lower_8x16 || &font == &fonts::c64_lower_8x8)
    return "the Commodore 64's lower and upper case";
  return {};
}

namespace {

std::string described(const NamedFont& named) {
  const std::string_view family = font_family(*named.font);
  return (family.empty() ? "code page " + std::to_string(named.font->code_page) : std::string(family)) +
         ", 8x" + std::to_string(named.font->height) + " in " + std::to_string(named.cell_width) +
         "-pixel cells";
}

// The carried font of `code_page` nearest to `height` rows, if any is.
const Font* nearest_height(int code_page, int height) {
  const Font* best = nullptr;
  for (const Font* font : fonts::all()) {
    if (font->code_page != code_page) continue;
    if (best == nullptr || std::abs(font->height - height) < std::abs(best->height - height)) best = font;
  }
  return best;
}

// The code page a name gives: its number, or -1 for one known by letters only (KAM, MAZ, MIK).
int code_page_number(std::string_view page) {
  const bool digits = !page.empty() && page.size() <= 4 &&
                      std::all_of(page.begin(), page.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::stoi(std::string(page)) : -1;
}

// "IBM <mode>[ <code page>]", from what follows "IBM ".
std::optional<NamedFont> ibm_font(std::string_view full_name, std::string_view rest) {
  const auto space = rest.find(' ');
  const std::string_view mode_name = rest.substr(0, space);
  const auto mode = std::find_if(ibm_modes.begin(), ibm_modes.end(),
                                 [&](const Mode& m) { return same_name(m.name, mode_name); });
  if (mode == ibm_modes.end()) return std::nullopt;
  const std::string_view page = space == std::string_view::npos ? "437" : trimmed(rest.substr(space));

  std::string why;
  int code_page = code_page_number(page);
  if (nearest_height(code_page, mode->height) == nullptr) {
    why = "no font of code page " + std::string(page) + " is carried";
    code_page = 437;
  }
  NamedFont named{nearest_height(code_page, mode->height), mode->cell_width, {}, mode->height, {}};
  if (named.font->height != mode->height)
    why += std::string(why.empty() ? "" : "; ") + "no 8x" + std::to_string(mode->height) + " font is carried";
  if (!why.empty()) {
    named.drawn_in = described(named);
    named.stand_in = quoted(full_name) + ": " + why + "; drawn in " + named.drawn_in;
  }
  return named;
}

NamedFont stand_in(std::string_view name, std::string_view what, const Font& font, int cell_width) {
  NamedFont named{&font, cell_width, {}, 0, {}};
  if (!what.empty()) {
    named.drawn_in = described(named);
    named.stand_in = quoted(name) + ": " + std::string(what) + "; drawn in " + named.drawn_in;
  }
  return named;
}

}  // namespace

NamedFont font_named(std::string_view name) {
  name = trimmed(name);
  if (name.empty()) return {};
  if (starts_with(name, "IBM ")) {
    if (auto named = ibm_font(name, name.substr(4))) return *named;
  }
  for (const OtherFont& other : other_fonts) {
    if (same_name(name, other.name)) return stand_in(name, other.lacking, *other.font, 8);
  }
  if (starts_with(name, "Amiga "))
    return stand_in(name, "no Amiga font of that name is known", fonts::amiga_topaz_8x16, 8);
  if (starts_with(name, "C64 ") || starts_with(name, "Atari "))
    return stand_in(name, "an Atari or Commodore font that is not carried", fonts::cp437_8x8, 8);
  return stand_in(name, "no font of that name is known", fonts::cp437_8x16, 9);
}

}  // namespace pc
