// The web page's program: the programs in one module, run as the page chooses them.
#include "advert/advert.h"
#include "hosts/web/run.h"
#include "intro/intro.h"
#include "play/play.h"
#include "viewer/viewer.h"

int main() {
  // The viewer's bar, over the rows of its menu's window on the catalogue.
  static constexpr hosts::web::Bar viewer_bar{
      .first_row = viewer::first_list_row,
      .last_row = viewer::first_list_row + viewer::visible_rows - 1,
      .first_column = viewer::bar_first_column,
      .last_column = viewer::bar_last_column,
      .attribute = viewer::bar_attribute,
  };
  // The player's bar, over the rows of its list (play/list_screen.cpp: from row 2, 21 rows, the whole
  // width, bright white on black).
  static constexpr hosts::web::Bar play_bar{
      .first_row = 2,
      .last_row = 22,
      .first_column = 0,
      .last_column = 79,
      .attribute = play::bar_attribute,
  };
  static constexpr hosts::web::Program programs[] = {
      {"viewer", viewer::program, viewer_bar},
      {"intro", intro::program, std::nullopt},
      {"advert", advert::program, std::nullopt},
      {"play", play::program, play_bar, [](std::uint32_t baud) { return play::command_tail_for(baud); }},
  };
  hosts::web::run_page(programs);
}
