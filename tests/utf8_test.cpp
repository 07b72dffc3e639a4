#include "pc/utf8.h"

#include <gtest/gtest.h>

namespace {

// Overlong forms would let two bytes of garbage spell a control character (C0 83 is Ctrl-C).
TEST(Utf8, Utf8TakesOnlyTheShortestFormOfACharacter) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"\xC3\xA9", true},           // é
      {"\xE2\x82\xAC", true},       // €
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last
      {"\xC0\x83", false},          // Ctrl-C, overlong
      {"\xC0\x9B", false},          // Escape, overlong
      {"\xE0\x80\x83", false},      // Ctrl-C in three bytes
      {"\xF0\x80\x80\x9B", false},  // Escape in four bytes
      {"\xC1\xBF", false},          // 0x7F, overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xC3", false},              // cut off
      {"\x80", false},              // a continuation byte alone
  };
  for (const Case& k : cases) {
    std::u32string out;
    std::size_t bad = 99;
    EXPECT_EQ(pc::utf8::decode("ab" + k.bytes, out, bad), k.valid) << testing::PrintToString(k.bytes);
    if (!k.valid) {
      EXPECT_EQ(bad, 2u);
    }
  }
}

}  // namespace
