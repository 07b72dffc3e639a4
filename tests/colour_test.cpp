#include "render/colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every 6-bit level: the ends exact, the steps even, each level within 0.72 of c * 255 / 63.
TEST(Colour, WideningKeepsTheEndsAndStaysWithinAStepOfTheExactValue) {
  int previous = -4;
  for (std::uint8_t c = 0; c < 64; ++c) {
    const int wide = render::widen(c);
    const double exact = c * 255.0 / 63.0;
    EXPECT_LT(std::abs(wide - exact), 0.72) << int{c};
    EXPECT_GE(wide - previous, 4) << int{c};
    EXPECT_LE(wide - previous, 5) << int{c};
    previous = wide;
  }
  EXPECT_EQ(render::widen(std::uint8_t{0}), 0);
  EXPECT_EQ(render::widen(std::uint8_t{63}), 255);
  EXPECT_EQ(render::widen(pc::Rgb6{63, 42, 21}), (render::Rgb8{255, 170, 85}));
}

// The 16 colours the PC starts text mode with, brown and the bright ones through the palette registers.
TEST(Colour, StandardTextColoursAreThePcsSixteen) {
  const render::Rgb8 expected[16] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
  };
  const pc::Machine fresh;
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(render::standard_text_colours()[i], expected[i]) << i;
    EXPECT_EQ(render::text_colours(fresh)[i], expected[i]) << i;
  }
}

}  // namespace
