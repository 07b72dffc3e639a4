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

// Code pages shown in another that differs from them in a character or two.
struct Substitute {
  int code_page = 0;
  int shown_in = 437;
  std::string_view difference;
};
constexpr std::array<Substitute, 1> substitutes = {{{858, 850, "it lacks only the euro sign at 0xD5"}}};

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

std::string described(const NamedFont& named) {
  return "code page " + std::to_string(named.font->code_page) + ", 8x" + std::to_string(named.font->height) +
         " in " + std::to_string(named.cell_width) + "-pixel cells";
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
    const auto substitute = std::find_if(substitutes.begin(), substitutes.end(),
                                         [&](const Substitute& s) { return s.code_page == code_page; });
    code_page = 437;
    if (substitute != substitutes.end()) {
      code_page = substitute->shown_in;
      why += " (" + std::to_string(code_page) + " stands in: " + std::string(substitute->difference) + ")";
    }
  }
  NamedFont named{nearest_height(code_page, mode->height), mode->cell_width, {}, mode->height};
  if (named.font->height != mode->height)
    why += std::string(why.empty() ? "" : "; ") + "no 8x" + std::to_string(mode->height) + " font is carried";
  if (!why.empty()) named.stand_in = quoted(full_name) + ": " + why + "; shown in " + described(named);
  return named;
}

NamedFont stand_in(std::string_view name, std::string_view what, const Font& font, int cell_width) {
  NamedFont named{&font, cell_width, {}};
  named.stand_in = quoted(name) + ": " + std::string(what) + "; shown in " + described(named);
  return named;
}

}  // namespace

NamedFont font_named(std::string_view name) {
  name = trimmed(name);
  if (name.empty()) return {};
  if (starts_with(name, "IBM ")) {
    if (auto named = ibm_font(name, name.substr(4))) return *named;
  }
  if (starts_with(name, "Amiga "))
    return stand_in(name, "an Amiga font, which is not carried", fonts::cp437_8x16, 8);
  if (starts_with(name, "C64 ") || starts_with(name, "Atari "))
    return stand_in(name, "a Commodore or Atari font, which is not carried", fonts::cp437_8x8, 8);
  return stand_in(name, "no font of that name is known", fonts::cp437_8x16, 9);
}

}  // namespace pc
