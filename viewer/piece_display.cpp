// Enter on a piece row shows the piece full screen until a key is pressed.
#include "common/platform.h"
#include "viewer/viewer.h"

namespace viewer {

void show_entry() {
  const common::ScreenText* piece = piece_table[list_window.top + list_window.cursor];
  if (piece == nullptr) return;  // a group header
  common::show_text(*piece);
  common::wait_key();
}

}  // namespace viewer
