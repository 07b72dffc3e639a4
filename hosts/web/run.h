// The web page's entry: the programs it offers, run one at a time as the page chooses them.
//
// The page names a program (its address, such as index.html#viewer, or a click); the program runs on
// a fresh machine shown on the page's canvas. When it ends by itself its last screen (the credit) stays
// on the canvas and the page offers to run it again; when the page chooses another program while one
// runs, that one ends at once and the other starts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/web/text_layer.h"

namespace hosts::web {

struct Program {
  std::string_view name;
  void (*entry)();
  std::optional<Bar> bar;  // where it draws a highlight bar, for the text layer to name its row
  // For a program that reads the drive: its command tail for the line speed the page asks for (bits a
  // second, 0 for at once). Its drive is the files dropped on the page or chosen with its picker.
  std::string (*drive_tail)(std::uint32_t baud) = nullptr;
};

// Never returns: the page runs programs for as long as it is open.
[[noreturn]] void run_page(std::span<const Program> programs);

}  // namespace hosts::web
