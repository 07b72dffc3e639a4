// ANSI: text through the console driver's art-file mode (pc/ansi_art.h) at the width SAUCE gives, 80
// columns where it gives none, the whole piece kept and the 24-bit colours of modern editors with it.
#include <algorithm>

#include "art/readers.h"
#include "art/reading.h"
#include "art/text_stream.h"
#include "pc/ansi_art.h"
#include "pc/font_numbers.h"
#include "pc/machine.h"

namespace art {

namespace {
constexpr int unsaid_width = 80;

// DOS stops typing a text at its end-of-file byte, as the editors that save the record after it mean.
Bytes before_end_of_file(Bytes data) {
  return data.first(
      static_cast<std::size_t>(std::find(data.begin(), data.end(), end_of_file) - data.begin()));
}

// A component of 0xRRGGBB, `shift` bits up, as the DAC's 6 bits.
std::uint8_t narrow(std::uint32_t rgb, int shift) {
  return pc::narrow_component(static_cast<std::uint8_t>(rgb >> shift));
}

// What the text set for the whole screen, given to the piece (art/readers.h says what).
void take_terminal(const pc::ArtTerminal& terminal, Piece& piece) {
  if (std::any_of(terminal.palette.begin(), terminal.palette.end(),
                  [](const auto& c) { return c.has_value(); })) {
    piece.palette = palette_of(terminal);
  }
  if (terminal.ice_said) piece.ice_colours = terminal.ice_colours;
  piece.line_speed = terminal.line_speed;
  piece.music = !terminal.music.empty();
  piece.pictures = terminal.pictures;
  piece.font_numbers = terminal.fonts;
  piece.soft_fonts = terminal.soft_fonts;
  const int primary = terminal.fonts[0];
  if (const pc::SoftFont* soft = terminal.soft_font(primary)) {
    piece.font = Font{soft->height, 256, soft->rows};
    piece.cell_height = soft->height;
  } else if (primary != 0 && pc::font_numbered(primary, piece.cell_height) != nullptr) {
    // A font the PC carries, by the name every display of a piece finds its font by.
    piece.font_name = pc::numbered_font_name(primary);
  } else if (primary != 0) {
    piece.notes.push_back("the text asks for " + pc::numbered_font_name(primary) +
                          ", which is not carried: drawn in code page 437");
  }
  const auto other_slot = [&](bool used, int slot, const char* cells) {
    const int number = terminal.fonts[static_cast<std::size_t>(slot)];
    if (used && number != primary) {
      piece.notes.push_back(std::string("the text shows ") + cells + " cells in " +
                            pc::numbered_font_name(number) + ": drawn in the primary font");
    }
  };
  other_slot(terminal.bright_font, 1, "bright");
  other_slot(terminal.blink_font, 2, "blinking");
}

class AnsiStream final : public TextStream {
 public:
  AnsiStream(int width, AnsiRules rules)
      : reader_(width, rules == AnsiRules::dos ? pc::ConsoleMode::art_file_dos : pc::ConsoleMode::art_file) {}

  void write(Bytes bytes) override {
    if (ended_) return;
    const Bytes text = before_end_of_file(bytes);
    ended_ = text.size() < bytes.size();
    reader_.write(text);
  }
  const pc::Canvas& canvas() const override { return reader_.canvas(); }
  const pc::ArtTerminal* terminal() const override { return &reader_.terminal(); }
  void set_cell_height(int height) override { reader_.set_cell_height(height); }
  void finish(Piece& piece) override {
    pc::AnsiArt art = reader_.finish();
    take_terminal(art.terminal, piece);
    piece.width = art.width;
    piece.height = art.height;
    piece.cells = std::move(art.cells);
    piece.colours = std::move(art.colours);
    piece.notes.insert(piece.notes.end(), art.notes.begin(), art.notes.end());
  }

 private:
  pc::AnsiArtReader reader_;
  bool ended_ = false;
};
}  // namespace

Palette palette_of(const pc::ArtTerminal& terminal) {
  Palette palette{};
  for (std::uint8_t i = 0; i < palette.size(); ++i) {
    const auto& c = terminal.palette[i];
    palette[i] = c ? pc::Rgb6{narrow(*c, 16), narrow(*c, 8), narrow(*c, 0)} : pc::standard_text_colour(i);
  }
  return palette;
}

std::unique_ptr<TextStream> open_ansi_stream(int width) {
  return open_ansi_stream_as(AnsiRules::scene, width);
}
std::unique_ptr<TextStream> open_ansi_stream_as(AnsiRules rules, int width) {
  return std::make_unique<AnsiStream>(width, rules);
}

std::span<const std::uint8_t> ansi_text(std::span<const std::uint8_t> file) {
  return before_end_of_file(file.first(read_sauce(file).data_end));
}

Piece read_ansi(std::span<const std::uint8_t> file, int columns) {
  return read_ansi_as(AnsiRules::scene, file, columns);
}

Piece read_ansi_as(AnsiRules rules, std::span<const std::uint8_t> file, int columns) {
  auto [piece, data] = begin_piece(Format::ansi, file);
  const int width = std::min(columns > 0 ? columns : width_from_sauce(piece, unsaid_width), max_columns);
  AnsiStream stream(width, rules);
  stream.set_cell_height(piece.cell_height);
  stream.write(data);
  stream.finish(piece);
  return std::move(piece);
}

}  // namespace art
