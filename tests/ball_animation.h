// The ANSI animation the player's and the recordings' tests play: a ball crossing row 5's first eight
// cells, each place drawn, held by cursor saves and restores that draw nothing (longer than a retrace's
// bytes at 9600 bits a second), erased and moved on.
#pragma once

#include <string>

namespace testing_support {

// The ball's text, without the clear the tests put before it as they need.
inline std::string ball_crossing_row_five() {
  std::string ball;
  for (int x = 1; x <= 8; ++x) {
    ball += "\x1b[5;" + std::to_string(x) + "HO";
    for (int k = 0; k < 4; ++k) ball += "\x1b[s\x1b[u";
    ball += "\x1b[5;" + std::to_string(x) + "H ";
  }
  return ball;
}

}  // namespace testing_support
