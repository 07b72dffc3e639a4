/*
 * Writes colours into the DAC through its index and data ports and checks what the entries then
 * hold. An index write picks an entry, three data bytes fill its red, green and blue, and a read
 * index followed by three reads gives them back. Each test makes its own Dac, so none depends on
 * what another left; the last goes through a Machine in text mode instead, where a colour number
 * is looked up before it reaches an entry.
 */
#include "pc/dac.h"

#include <gtest/gtest.h>

#include "pc/machine.h"

namespace {

using pc::Dac;

TEST(Dac, WriteThenReadEveryLevelThroughThePorts) {
  Dac dac;
  for (int level = 0; level < 64; ++level) {
    const auto v = static_cast<std::uint8_t>(level);
    dac.write_port(pc::port_dac_write_index, 200);
    dac.write_port(pc::port_dac_data, static_cast<std::uint8_t>(v));
    // 63 is odd, so v and 63 - v differ at every level: green written or read in the place of red
    // or blue shows.
    dac.write_port(pc::port_dac_data, static_cast<std::uint8_t>(63 - v));
    dac.write_port(pc::port_dac_data, static_cast<std::uint8_t>(v));
    EXPECT_EQ(dac.entry(200), (pc::Rgb6{v, static_cast<std::uint8_t>(63 - v), v})) << "level " << level;
    dac.write_port(pc::port_dac_read_index, 200);
    EXPECT_EQ(dac.read_port(pc::port_dac_data), v);
    EXPECT_EQ(dac.read_port(pc::port_dac_data), 63 - v);
    EXPECT_EQ(dac.read_port(pc::port_dac_data), v);
  }
}

TEST(Dac, ValuesKeepSixBits) {
  Dac dac;
  dac.write_port(pc::port_dac_write_index, 1);
  // The top two bits are dropped, not clamped: 64 and 0x80 become 0, and 0xFF becomes 63.
  for (int v : {64, 0xFF, 0x80}) dac.write_port(pc::port_dac_data, static_cast<std::uint8_t>(v));
  EXPECT_EQ(dac.entry(1), (pc::Rgb6{0, 63, 0}));
}

TEST(Dac, IndexAdvancesAfterTheThirdComponentAndWraps) {
  Dac dac;
  dac.write_port(pc::port_dac_write_index, 255);
  // The first three bytes fill entry 255 and the next three entry 0, which leaves the write index
  // at 1.
  for (int v : {1, 2, 3, 4, 5, 6}) dac.write_port(pc::port_dac_data, static_cast<std::uint8_t>(v));
  EXPECT_EQ(dac.entry(255), (pc::Rgb6{1, 2, 3}));
  EXPECT_EQ(dac.entry(0), (pc::Rgb6{4, 5, 6}));
  EXPECT_EQ(dac.read_port(pc::port_dac_write_index), 1);

  dac.write_port(pc::port_dac_read_index, 255);
  for (int v : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(dac.read_port(pc::port_dac_data), v);
}

TEST(Dac, SettingAnIndexRestartsTheComponentStep) {
  Dac dac;
  dac.write_port(pc::port_dac_write_index, 7);
  dac.write_port(pc::port_dac_data, 10);  // R only, then a new index
  dac.write_port(pc::port_dac_write_index, 8);
  for (int v : {20, 21, 22}) dac.write_port(pc::port_dac_data, static_cast<std::uint8_t>(v));
  EXPECT_EQ(dac.entry(8), (pc::Rgb6{20, 21, 22}));
  // The lone red value 10 must not reach entry 7, as an entry changes only once its third
  // component is written.
  EXPECT_EQ(dac.entry(7), (pc::Rgb6{}));

  dac.write_port(pc::port_dac_read_index, 8);
  EXPECT_EQ(dac.read_port(pc::port_dac_data), 20);
  // One component has been read, so without a restart the next read would give green, 21.
  dac.write_port(pc::port_dac_read_index, 8);
  EXPECT_EQ(dac.read_port(pc::port_dac_data), 20);
}

TEST(Dac, BlockLoadSetsAllEntriesAtOnce) {
  Dac dac;
  std::array<std::uint8_t, 768> rgb{};
  // Values stay below 64 so that the six-bit limit leaves them as they are: entry 21 gets bytes 63
  // to 65, which are 63, 0, 1.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i % 64);
  dac.load_block(0, rgb);
  for (std::size_t e = 0; e < 256; ++e) {
    EXPECT_EQ(dac.entry(e), (pc::Rgb6{rgb[3 * e], rgb[3 * e + 1], rgb[3 * e + 2]}));
  }
}

TEST(Dac, TextColoursReachTheDacThroughThePaletteRegisters) {
  pc::Machine m;
  m.bios_set_mode(pc::mode_text);
  EXPECT_EQ(m.text_colour(0), (pc::Rgb6{0, 0, 0}));
  EXPECT_EQ(m.text_colour(1), (pc::Rgb6{0, 0, 42}));
  EXPECT_EQ(m.text_colour(4), (pc::Rgb6{42, 0, 0}));
  EXPECT_EQ(m.text_colour(6), (pc::Rgb6{42, 21, 0}));  // brown, from DAC entry 0x14
  EXPECT_EQ(m.text_colour(7), (pc::Rgb6{42, 42, 42}));
  EXPECT_EQ(m.text_colour(8), (pc::Rgb6{21, 21, 21}));
  EXPECT_EQ(m.text_colour(14), (pc::Rgb6{63, 63, 21}));
  EXPECT_EQ(m.text_colour(15), (pc::Rgb6{63, 63, 63}));
  // Changing DAC entry 0x3F changes colour 15 and nothing else.
  m.out(pc::port_dac_write_index, 0x3F);
  for (int i = 0; i < 3; ++i) m.out(pc::port_dac_data, 10);
  EXPECT_EQ(m.text_colour(15), (pc::Rgb6{10, 10, 10}));
  EXPECT_EQ(m.text_colour(7), (pc::Rgb6{42, 42, 42}));
}

}  // namespace
