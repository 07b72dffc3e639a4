#include "pc/art_terminal.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "pc/rendition.h"

namespace pc {

namespace {

std::size_t pc_entry(int ansi) {
  return pc_colour_of_ansi(static_cast<std::uint8_t>(ansi));
}

std::string_view text_of(std::span<const std::uint8_t> body) {
  return {reinterpret_cast<const char*>(body.data()), body.size()};
}

// The next field of a ";"-separated list, taken off `rest`.
std::string_view next_field(std::string_view& rest) {
  const std::size_t semicolon = rest.find(';');
  const std::string_view field = rest.substr(0, semicolon);
  rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
  return field;
}

std::optional<int> number_of(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// A component of 1 to 4 hex digits, scaled to 8 bits as X11 colour names are: "f" and "ffff"
// are both 255.
std::optional<std::uint32_t> component_of(std::string_view hex) {
  if (hex.empty() || hex.size() > 4) return std::nullopt;
  std::uint32_t v = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
  if (error != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
  const std::uint32_t most = (1u << (4 * hex.size())) - 1;
  return (v * 255 + most / 2) / most;
}

// rgb:R/G/B or #RRGGBB as 0xRRGGBB.
std::optional<std::uint32_t> colour_of(std::string_view text) {
  if (text.size() == 7 && text[0] == '#') {
    std::uint32_t v = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, v, 16);
    if (error == std::errc{} && end == text.data() + 7) return v;
    return std::nullopt;
  }
  if (!text.starts_with("rgb:")) return std::nullopt;
  std::string_view rest = text.substr(4);
  std::uint32_t rgb = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t slash = rest.find('/');
    if ((i < 2) == (slash == std::string_view::npos)) return std::nullopt;
    const auto c = component_of(rest.substr(0, slash));
    if (!c) return std::nullopt;
    rgb = rgb << 8 | *c;
    rest = i < 2 ? rest.substr(slash + 1) : std::string_view{};
  }
  return rgb;
}

// Base64 (RFC 4648's alphabet, "=" padding, no line breaks), or nullopt for anything else.
std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text) {
  const auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int v = value(c);
    if (v < 0) return std::nullopt;
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> held));
    }
  }
  return out;
}

}  // namespace

const SoftFont* ArtTerminal::soft_font(int number) const {
  for (const SoftFont& f : soft_fonts) {
    if (f.number == number) return &f;
  }
  return nullptr;
}

std::optional<std::uint32_t> line_speed_of(std::uint16_t code) {
  constexpr std::uint32_t speeds[] = {0,    300,   600,   1200,  2400,  4800,
                                      9600, 19200, 38400, 57600, 76800, 115200};
  if (code >= std::size(speeds)) return std::nullopt;
  return speeds[code];
}

void take_osc(ArtTerminal& terminal, std::span<const std::uint8_t> body) {
  std::string_view rest = text_of(body);
  const std::string_view command = next_field(rest);
  if (command == "4") {
    bool changed = false;
    while (!rest.empty()) {
      const auto index = number_of(next_field(rest));
      const auto colour = colour_of(next_field(rest));
      if (!index || !colour || *index < 0 || *index > 255) {
        terminal.notes.push_back("a palette change (OSC 4) not understood, left out");
        break;
      }
      if (*index < 16) {
        terminal.palette[pc_entry(*index)] = *colour;
        changed = true;
      }
    }
    if (changed) ++terminal.palette_changes;
  } else if (command == "104") {
    if (rest.empty()) {
      terminal.palette.fill(std::nullopt);
    } else {
      while (!rest.empty()) {
        const auto index = number_of(next_field(rest));
        if (index && *index >= 0 && *index < 16) terminal.palette[pc_entry(*index)] = std::nullopt;
      }
    }
    ++terminal.palette_changes;
  }
}

void take_dcs(ArtTerminal& terminal, std::span<const std::uint8_t> body) {
  std::string_view rest = text_of(body);
  constexpr std::string_view font_string = "CTerm:Font:";
  if (!rest.starts_with(font_string)) return;
  rest.remove_prefix(font_string.size());
  const std::size_t colon = rest.find(':');
  const auto number = number_of(rest.substr(0, colon));
  const auto rows = colon == std::string_view::npos ? std::nullopt : from_base64(rest.substr(colon + 1));
  const std::size_t glyphs = 256;
  if (!number || *number < first_soft_font || *number > 255 || !rows ||
      (rows->size() != glyphs * 8 && rows->size() != glyphs * 14 && rows->size() != glyphs * 16)) {
    terminal.notes.push_back(
        "a soft font (DCS CTerm:Font) that is not 256 glyphs of 8, 14 or 16 rows in a "
        "slot from 43 to 255, left out");
    return;
  }
  std::erase_if(terminal.soft_fonts, [&](const SoftFont& f) { return f.number == *number; });
  const int height = static_cast<int>(rows->size() / glyphs);
  terminal.soft_fonts.push_back({*number, height, std::move(*rows)});
  ++terminal.font_changes;
}

}  // namespace pc
