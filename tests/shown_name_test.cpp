#include "hosts/shown_name.h"

#include <gtest/gtest.h>

namespace {

// A name from a file or an archive must not reach the terminal as a sequence or a second line.
TEST(ShownName, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"PIECE.ANS", "PIECE.ANS"},
      {"caf\xC3\xA9 \xE2\x96\x91.ans", "caf\xC3\xA9 \xE2\x96\x91.ans"},  // é and ░ kept
      {"\x1B]0;TITLE\x07\x1B[2J", "\\e]0;TITLE\\x07\\e[2J"},             // OSC and a clear
      {"a\nplay: forged", "a\\nplay: forged"},                           // one line
      {"tab\there\r", "tab\\there\\r"},                                  //
      {"del\x7F", "del\\x7f"},                                           //
      {"back\\slash", "back\\\\slash"},                                  // reads back unambiguously
      {"\xC2\x9B"
       "2J",
       "\\u{009b}2J"},  // C1 CSI as UTF-8
      {"\x9B"
       "2J",
       "\\x9b2J"},                                          // C1 CSI as a raw byte
      {"\xC0\x9B", "\\xc0\\x9b"},                           // overlong Escape
      {"cut\xE2\x96", "cut\\xe2\\x96"},                     // a character cut off
      {"evil\xE2\x80\xAEsna.exe", "evil\\u{202e}sna.exe"},  // direction reversed
      {"line\xE2\x80\xA8two", "line\\u{2028}two"},          // line separator
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const Case& k : cases) EXPECT_EQ(hosts::shown_name(k.name), k.shown) << k.shown;
}

}  // namespace
