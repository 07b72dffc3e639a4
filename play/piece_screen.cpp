// A piece on the screen: read, the VGA set up, drawn as it arrives, then kept whole and scrolled; Tab
// shows its SAUCE record. The stages are play/piece_screen.h's.
#include "play/piece_screen.h"

#include <algorithm>
#include <optional>

#include "art/home_machines.h"
#include "art/piece_font.h"
#include "art/readers.h"
#include "common/keys.h"
#include "common/platform.h"
#include "play/pictures.h"

namespace play {

namespace {

using namespace common::keys;
constexpr int side_step = 8;  // columns a Left or Right moves a wide piece

}  // namespace

std::string position_text(const View& v, int width, int height) {
  std::string text = "row " + grouped(static_cast<std::uint32_t>(v.top + 1)) + " of " +
                     grouped(static_cast<std::uint32_t>(height));
  if (width > v.columns) {
    text += ", column " + grouped(static_cast<std::uint32_t>(v.left + 1)) + " of " +
            grouped(static_cast<std::uint32_t>(width));
  }
  return text;
}

bool scrolled(View& v, std::uint8_t scan, int width, int height) {
  switch (scan) {
    case scan_up:
      --v.top;
      return true;
    case scan_down:
      ++v.top;
      return true;
    case scan_page_up:
      v.top -= v.rows;
      return true;  // whole screens
    case scan_page_down:
      v.top += v.rows;
      return true;
    case scan_home:
      v.top = 0;
      return true;
    case scan_end:
      v.top = height;
      return true;
    case scan_left:
      v.left -= side_step;
      return true;
    case scan_right:
      v.left += side_step;
      return true;
    case scan_ctrl_left:
      v.left -= v.columns;
      return true;
    case scan_ctrl_right:
      v.left += v.columns;
      return true;
    case scan_ctrl_home:
      v.left = 0;
      return true;  // the edges across
    case scan_ctrl_end:
      v.left = width;
      return true;
    default:
      return false;
  }
}

Leave show_piece(const std::vector<std::string>& folder, const Entry& entry, Settings& settings, bool alone) {
  const Loaded loaded = load(dos_path(folder, entry.name), entry.size);
  if (!loaded.failure.empty()) {
    say(shown_name(entry.name), {loaded.failure});
    return alone ? Leave::quit : Leave::list;
  }
  if (const auto picture = picture_format(loaded.bytes))
    return show_picture(entry, loaded.bytes, *picture, alone);
  if (const auto what = not_art(entry.name, loaded.bytes)) {
    say(shown_name(entry.name), {"This is " + *what + ".", "The player shows art, texts and pictures."});
    return alone ? Leave::quit : Leave::list;
  }
  const art::AnsiRules rules = settings.dos ? art::AnsiRules::dos : art::AnsiRules::scene;
  std::optional<art::Piece> read;
  try {
    read = art::read_piece(entry.name, loaded.bytes, 0, rules);
  } catch (const std::exception& e) {
    say(shown_name(entry.name), {"This file cannot be shown:", e.what()});
    return alone ? Leave::quit : Leave::list;
  }
  // Where the screens of pixels show as block symbols, the pictures are half blocks among the cells.
  if (!read->pictures.empty() && settings.symbols_only) read = pictures_as_half_blocks(*read);
  const art::Piece& piece = *read;
  if (piece.format == art::Format::rip)
    return show_rip(entry, piece, loaded.bytes, settings, alone);  // graphics, not cells
  // Pictures among the cells need a screen of pixels.
  if (!piece.pictures.empty()) {
    if (const auto leave = show_pictured_piece(entry, piece, loaded.bytes, settings, alone, rules))
      return *leave;
  }
  const Shown shown = shown_piece(piece);
  const auto text = std::span(loaded.bytes).first(art::read_sauce(loaded.bytes).data_end);
  // A piece with music arrives at the animations' pace too, so that its tunes play as it arrives.
  const bool animation = animated(piece, text) || piece.music;

  set_up_video(piece);
  View v = view_for(piece.height, settings.hints);
  // An animation arrives at a line speed whether or not one was asked for: at once it would show only
  // its last frame.
  const auto play_through = [&] {
    if (settings.baud != 0) {
      arrive(shown, loaded.bytes, v, settings.baud, rules);
    } else if (animation) {
      std::uint32_t baud = animation_baud;
      arrive(shown, loaded.bytes, v, baud, rules);
      if (baud != animation_baud) settings.baud = baud;  // a speed chosen is kept
    }
  };
  play_through();

  const bool larger = piece.height > v.rows || piece.width > v.columns;
  // On a terminal a font the piece loads does not show: its glyphs are the terminal's characters, which
  // it names only for the fonts the PC carries.
  const bool font_unseen = settings.glyphs_only && !font_carried(piece);
  // The hints over a home computer's screen are in its font's glyphs.
  const std::optional<Glyphs> glyphs = art::text_glyphs(piece);
  const Glyphs* hint_glyphs = glyphs ? &*glyphs : nullptr;
  bool show_position = false;
  // Where the piece fills the screen, the font's note stands on its last row until the first key.
  bool show_font_note = font_unseen && !v.hints;
  for (;;) {
    keep_in_piece(v, piece.width, piece.height);
    draw_piece(v, shown);
    if (v.hints) {
      if (font_unseen) {
        put_hints(v.screen_rows - 1,
                  {{"Font", "its own: not in a terminal"},
                   {"Tab", "SAUCE"},
                   {"R", "Replay"},
                   {"Esc", alone ? "Quit" : "List"}},
                  hint_glyphs);
      } else if (v.columns < pc::text_columns) {
        // A 40-column screen holds the keys that matter on a piece of one screen.
        put_hints(v.screen_rows - 1, {{"Tab", "SAUCE"}, {"R", "Replay"}, {"Esc", alone ? "Quit" : "List"}},
                  hint_glyphs);
      } else {
        put_hints(v.screen_rows - 1,
                  {{"\x18\x19\x1B\x1A", "Scroll"},
                   {"Tab", "SAUCE"},
                   {"R", "Replay"},
                   {"N P", "Next Previous"},
                   {"Esc", alone ? "Quit" : "List"}},
                  hint_glyphs);
      }
    }
    if (larger && (show_position || v.hints)) {
      // Over the last row while the view moves, or at the end of the hints where they are.
      const std::string where = " " + position_text(v, piece.width, piece.height) + " ";
      put_text(v.screen_rows - 1, v.columns - static_cast<int>(where.size()), where, hint_text_attribute, 0,
               hint_glyphs);
    }
    if (show_font_note) {
      const std::string note = " Font: the piece's own, not in a terminal (Tab: SAUCE) ";
      put_text(v.screen_rows - 1, 0, note, hint_text_attribute, 0, hint_glyphs);
    }
    const std::uint8_t key = common::wait_key();
    show_font_note = false;
    if (key == extended) {
      show_position = scrolled(v, common::wait_key(), piece.width, piece.height) && larger;
      continue;
    }
    show_position = false;
    if (key == escape) return alone ? Leave::quit : Leave::list;
    if (!alone && (key == 'n' || key == 'N')) return Leave::next;
    if (!alone && (key == 'p' || key == 'P')) return Leave::previous;
    if (key == 'r' || key == 'R') {
      // From the start, at the speed chosen (an animation's own if none).
      v = view_for(piece.height, settings.hints);
      if (settings.baud == 0 && !animation) {
        std::uint32_t baud = animation_baud;
        arrive(shown, loaded.bytes, v, baud, rules);
      } else {
        play_through();
      }
      continue;
    }
    if (key == '+' || key == '=' || key == '-') {
      // The speed for what arrives next, shown on the hints' row.
      const std::uint32_t from = settings.baud != 0 ? settings.baud : animation_baud;
      settings.baud = key == '-' ? slower(from) : faster(from);
      continue;
    }
    if (key == tab) {
      std::vector<std::string> lines = record_lines(entry, piece);
      if (font_unseen) lines.emplace_back("This terminal shows its own font, not the piece's.");
      // The box's lines are code page 437's: over a piece in a font of another, the VGA's own font is
      // loaded for it, and the piece's again after.
      const bool other_font = !glyphs_of_code_page_437(piece);
      if (other_font) {
        const int height = art::piece_font(piece).font.height;
        common::load_rom_font(height <= 8 ? 8 : height <= 14 ? 14 : 16, 0, true);  // the ROM's nearest
      }
      // And its colours are the standard text colours: over a piece in colours of its own (a home
      // computer's palette, which has no blue or white where the box's attributes ask for them), the
      // standard ones are loaded for it, and the piece's again after.
      if (piece.palette) set_text_palette(standard_text_palette());
      put_box(v.screen_rows, "SAUCE", lines);
      if (common::wait_key() == extended) common::wait_key();
      if (other_font) {
        set_up_video(piece);
      } else if (piece.palette) {
        set_text_palette(*piece.palette);
      }
    }
  }
}

}  // namespace play
