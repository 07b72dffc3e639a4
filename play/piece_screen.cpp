// A piece on the screen: read, the VGA set up, drawn as it arrives, then kept whole and scrolled; Tab
// shows its SAUCE record. The stages are play/piece_screen.h's.
#include "play/piece_screen.h"

#include <algorithm>
#include <optional>

#include "art/readers.h"
#include "common/keys.h"
#include "common/platform.h"

namespace play {

namespace {
using namespace common::keys;
constexpr int side_step = 8;  // columns a Left or Right moves a wide piece
}  // namespace

Leave show_piece(const std::vector<std::string>& folder, const Entry& entry, const Settings& settings,
                 bool alone) {
  const Loaded loaded = load(dos_path(folder, entry.name), entry.size);
  if (!loaded.failure.empty()) {
    say(shown_name(entry.name), {loaded.failure});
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
  const art::Piece& piece = *read;
  const Shown shown = shown_piece(piece);

  set_up_video(piece);
  View v = view_for(piece.height);

  if (settings.baud != 0) arrive(shown, loaded.bytes, v, settings.baud, rules);

  for (;;) {
    keep_in_piece(v, piece.width, piece.height);
    draw_piece(v, shown);
    if (v.hints) {
      put_hints(v.screen_rows - 1, {{"\x18\x19\x1B\x1A", "Scroll"},
                                    {"Tab", "SAUCE"},
                                    {"N P", "Next Previous"},
                                    {"Esc", alone ? "Quit" : "List"}});
    }
    const std::uint8_t key = common::wait_key();
    if (key == extended) {
      const std::uint8_t scan = common::wait_key();
      const int page = std::max(1, v.rows - 1);
      if (scan == scan_up) --v.top;
      if (scan == scan_down) ++v.top;
      if (scan == scan_page_up) v.top -= page;
      if (scan == scan_page_down) v.top += page;
      if (scan == scan_home) v.top = 0;
      if (scan == scan_end) v.top = piece.height;
      if (scan == scan_left) v.left -= side_step;
      if (scan == scan_right) v.left += side_step;
      continue;
    }
    if (key == escape) return alone ? Leave::quit : Leave::list;
    if (!alone && (key == 'n' || key == 'N')) return Leave::next;
    if (!alone && (key == 'p' || key == 'P')) return Leave::previous;
    if (key == tab) {
      put_box(v.screen_rows, "SAUCE", record_lines(entry, piece));
      if (common::wait_key() == extended) common::wait_key();
    }
  }
}

}  // namespace play
