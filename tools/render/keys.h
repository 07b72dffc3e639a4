// The key codes of a scripted run, as the command line writes them.
#pragma once

#include <string>
#include <string_view>

namespace render_tool {

// Key codes from their escaped form: \xHH (two hex digits), \0, \r, \n, \t, \e (Escape), \\; every
// other byte stands for itself. Throws std::invalid_argument naming the offset of a bad escape.
std::string parse_keys(std::string_view escaped);

}  // namespace render_tool
