#include "tools/fontgen/machine_orders.h"

#include <array>
#include <utility>

namespace fontgen {

namespace {

// Screen codes 0x40-0x7F of the upper case and graphics set that a character says.
constexpr std::array<std::pair<int, char32_t>, 45> c64_graphics = {{
    {0x40, 0x2501}, {0x41, 0x2660}, {0x42, 0x2503}, {0x49, 0x256E}, {0x4A, 0x2570}, {0x4B, 0x256F},
    {0x4D, 0x2572}, {0x4E, 0x2571}, {0x51, 0x25CF}, {0x53, 0x2665}, {0x55, 0x256D}, {0x56, 0x2573},
    {0x57, 0x25CB}, {0x58, 0x2663}, {0x5A, 0x2666}, {0x5B, 0x254B}, {0x5D, 0x2503}, {0x5E, 0x03C0},
    {0x5F, 0x25E5}, {0x60, 0x00A0}, {0x61, 0x258C}, {0x62, 0x2584}, {0x63, 0x2594}, {0x64, 0x2581},
    {0x65, 0x258F}, {0x66, 0x2592}, {0x67, 0x2595}, {0x69, 0x25E4}, {0x6B, 0x2523}, {0x6C, 0x2597},
    {0x6D, 0x2517}, {0x6E, 0x2513}, {0x6F, 0x2582}, {0x70, 0x250F}, {0x71, 0x253B}, {0x72, 0x2533},
    {0x73, 0x252B}, {0x74, 0x258E}, {0x75, 0x258D}, {0x79, 0x2583}, {0x7B, 0x2596}, {0x7C, 0x259D},
    {0x7D, 0x251B}, {0x7E, 0x2598}, {0x7F, 0x259A},
}};

MachineOrder c64(bool lower_case) {
  MachineOrder order;
  order.reversed_upper_half = true;
  auto& t = order.characters;
  t[0x00] = U'@';
  for (int i = 0; i < 26; ++i)
    t[static_cast<std::size_t>(1 + i)] = static_cast<char32_t>((lower_case ? 'a' : 'A') + i);
  t[0x1B] = U'[';
  t[0x1C] = 0x00A3;  // pound sign
  t[0x1D] = U']';
  t[0x1E] = 0x2191;  // up arrow
  t[0x1F] = 0x2190;  // left arrow
  for (int b = 0x20; b < 0x40; ++b) t[static_cast<std::size_t>(b)] = static_cast<char32_t>(b);
  for (const auto& [b, c] : c64_graphics) t[static_cast<std::size_t>(b)] = c;
  if (lower_case) {
    // The capitals take the place of the graphics that only the upper case set has.
    for (int i = 0; i < 26; ++i) t[static_cast<std::size_t>(0x41 + i)] = static_cast<char32_t>('A' + i);
    t[0x5E] = 0;       // a checkerboard, where the upper case set has pi
    t[0x5F] = 0;       // a diagonal half
    t[0x69] = 0;       // the other diagonal half
    t[0x7A] = 0x2713;  // check mark
  }
  for (std::size_t b = 0x80; b < 0x100; ++b) t[b] = t[b - 0x80];
  return order;
}

}  // namespace

std::optional<MachineOrder> machine_order(std::string_view name) {
  if (name == "c64-upper") return c64(false);
  if (name == "c64-lower") return c64(true);
  return std::nullopt;
}

}  // namespace fontgen
