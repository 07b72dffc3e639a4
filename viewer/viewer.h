// The viewer: a menu of the collection over a decorated background, a 7-row window on the catalogue
// with a highlight bar, and the chosen piece shown full screen.
#pragma once

#include <array>
#include <cstdint>

#include "common/screen_text.h"

namespace viewer {

// --- content records ---------------------------------------------------------------------------

// One 80x25 text page: 2000 cells of character then attribute.
using MenuScreen = std::array<std::uint8_t, 4000>;

inline constexpr std::size_t entry_width = 48;
inline constexpr std::size_t catalogue_rows = 25;
using CatalogueEntry = std::array<std::uint8_t, entry_width>;
using Catalogue = std::array<CatalogueEntry, catalogue_rows>;

// A piece for each catalogue index, or nullptr for a group header.
using PieceTable = std::array<const common::ScreenText*, catalogue_rows>;

extern const MenuScreen menu_screen;
extern const Catalogue catalogue;
extern const PieceTable piece_table;
extern const common::ScreenText exit_text;

// --- window geometry ---------------------------------------------------------------------------

inline constexpr std::uint16_t visible_rows = 7;
inline constexpr std::uint8_t first_list_row = 13;
inline constexpr std::uint8_t entry_column = 17;
inline constexpr std::uint8_t bar_first_column = 17;
inline constexpr std::uint8_t bar_last_column = 63;
inline constexpr std::uint16_t largest_top = catalogue_rows - visible_rows;  // 18
inline constexpr std::uint8_t list_attribute = 0x74;                         // red on light grey
inline constexpr std::uint8_t bar_attribute = 0x0F;                          // bright white on black

// --- program-wide state ------------------------------------------------------------------------

struct ListWindow {
  std::uint16_t top = 0;             // catalogue index on the window's first row
  std::uint16_t cursor = 2;          // window row of the bar
  std::uint16_t highlight_row = 15;  // screen row of the bar, first_list_row + cursor
};

extern ListWindow list_window;
extern std::uint8_t draw_attribute;

// --- routines ----------------------------------------------------------------------------------

void program();  // the entry
void menu_loop();
void copy_menu_screen();

void draw_list();
void write_entry(const CatalogueEntry& entry);
void paint_highlight();
void move_up();
void move_down();

void show_entry();

}  // namespace viewer
