#include "fuzz/checks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string_view>

#include "art/readers.h"
#include "art/text_stream.h"
#include "hosts/drive/archive.h"
#include "hosts/drive/builder.h"
#include "hosts/drive/tree.h"
#include "hosts/key_table.h"
#include "hosts/terminal/keys.h"
#include "pc/ansi_art.h"
#include "pc/canvas.h"
#include "pc/console.h"
#include "pc/dos_files.h"
#include "pc/video.h"
#include "play/pictures.h"
#include "tools/content_compiler/readers.h"

namespace fuzz {

namespace {

constexpr const char* file_name = "fuzzed-file";

// Chunk sizes from the input's first bytes (each 1 to 16), then the bytes to write. Stops at a zero.
struct Chunked {
  std::vector<std::size_t> sizes;
  std::span<const std::uint8_t> bytes;
};

Chunked chunked(std::span<const std::uint8_t> input) {
  Chunked c;
  std::size_t at = 0;
  while (at < input.size() && at < 8 && input[at] != 0) c.sizes.push_back(input[at++] % 16 + 1);
  if (at < input.size()) ++at;  // the zero, or the ninth byte
  c.bytes = input.subspan(at);
  if (c.sizes.empty()) c.sizes.push_back(c.bytes.size() + 1);
  return c;
}

// Two spans of a type with no padding, compared as memory (a canvas's cells run to millions).
template <typename T>
bool same_bytes(std::span<const T> a, std::span<const T> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

std::string where(std::size_t offset) {
  return " after byte " + std::to_string(offset);
}

// UTF-8 as its standard defines it, written apart from the decoder under test.
bool strict_utf8(std::span<const std::uint8_t> s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::uint8_t b = s[i];
    std::size_t n = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
    } else if (b == 0xE0) {
      n = 2, low = 0xA0;
    } else if (b == 0xED) {
      n = 2, high = 0x9F;
    } else if (b >= 0xE1 && b <= 0xEF) {
      n = 2;
    } else if (b == 0xF0) {
      n = 3, low = 0x90;
    } else if (b >= 0xF1 && b <= 0xF3) {
      n = 3;
    } else if (b == 0xF4) {
      n = 3, high = 0x8F;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    if (s[i + 1] < low || s[i + 1] > high) return false;
    for (std::size_t k = 2; k <= n; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  return true;
}

template <typename Read>
Fault accepted_or_named(Read read) {
  try {
    read();
  } catch (const content::Error& e) {
    if (std::string_view(e.what()).rfind(file_name, 0) != 0) {
      return "a refusal that does not start with the file's name: " + std::string(e.what());
    }
  }
  return std::nullopt;
}

// What every piece must be, whichever reader made it.
Fault shape_fault(const art::Piece& p) {
  if (p.width < 1 || p.width > art::max_columns) return "a width of " + std::to_string(p.width);
  if (p.height < 0) return "a height of " + std::to_string(p.height);
  const std::size_t cells = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  if (cells > art::max_cells) return std::to_string(cells) + " cells, past the cap";
  if (p.cells.size() != cells) return std::to_string(p.cells.size()) + " cells for " + std::to_string(cells);
  if (!p.colours.empty() && p.colours.size() != cells)
    return std::string("24-bit colours for some cells only");
  for (const art::CellColours& c : p.colours) {
    for (const std::uint32_t rgb : {c.foreground, c.background}) {
      if (rgb > 0xFFFFFF && rgb != art::from_attribute)
        return "a colour of more than 24 bits: " + std::to_string(rgb);
    }
  }
  if (p.palette) {
    for (const pc::Rgb6& c : *p.palette) {
      if (c.r > 63 || c.g > 63 || c.b > 63) return std::string("a palette component above 63");
    }
  }
  if (p.font) {
    if (p.font->height < 1 || p.font->height > art::Font::max_height)
      return std::string("a font height out of 1-32");
    if (p.font->glyph_count != 256 && p.font->glyph_count != 512)
      return std::string("a font of neither 256 nor 512");
    if (p.font->rows.size() != static_cast<std::size_t>(p.font->height * p.font->glyph_count)) {
      return std::string("a font whose rows are not height x glyphs");
    }
  }
  if (p.cell_height < 1 || p.cell_height > art::Font::max_height)
    return "a cell height of " + std::to_string(p.cell_height);
  return std::nullopt;
}

// The reader's piece checked for its shape and then by `more`, or its refusal for its reason and offset.
template <typename More>
Fault art_piece(std::span<const std::uint8_t> input, art::Piece (*read)(std::span<const std::uint8_t>),
                More more) {
  std::optional<art::Piece> piece;
  try {
    piece = read(input);
  } catch (const art::Error& e) {
    if (e.offset() > input.size())
      return "a refusal at byte " + std::to_string(e.offset()) + ", past the file";
    if (e.reason().empty()) return std::string("a refusal without a reason");
    return std::nullopt;
  }
  if (Fault f = shape_fault(*piece)) return f;
  return more(*piece);
}

std::span<const std::uint8_t> art_data(std::span<const std::uint8_t> input) {
  return input.first(art::read_sauce(input).data_end);
}

Fault text_width(const art::Piece& p) {
  if (!p.sauce || !p.sauce->columns()) {
    if (p.width != 80) return "a width of " + std::to_string(p.width) + " where SAUCE gives none";
  }
  return std::nullopt;
}

// The file's data written to its format's stream in writes of 1, 2, 3, 5, 7 and 11 bytes in turn draws
// the piece the reader of the whole file drew, with the same notes of the reading at the end.
Fault streamed_alike(const art::Piece& whole, std::span<const std::uint8_t> input) {
  const auto stream = art::open_text_stream(whole.format, whole.width);
  if (!stream) return std::string("a text format without a stream");
  const std::span<const std::uint8_t> data = art_data(input);
  constexpr std::size_t sizes[] = {1, 2, 3, 5, 7, 11};
  for (std::size_t at = 0, k = 0; at < data.size(); ++k) {
    const std::size_t n = std::min(sizes[k % std::size(sizes)], data.size() - at);
    stream->write(data.subspan(at, n));
    at += n;
  }
  art::Piece piece;
  stream->finish(piece);
  if (piece.width != whole.width || piece.height != whole.height ||
      !same_bytes(std::span<const art::Cell>(piece.cells), std::span<const art::Cell>(whole.cells)) ||
      !same_bytes(std::span<const art::CellColours>(piece.colours),
                  std::span<const art::CellColours>(whole.colours))) {
    return std::string("the cells differ when written in pieces");
  }
  if (piece.notes.size() > whole.notes.size() ||
      !std::equal(piece.notes.begin(), piece.notes.end(),
                  whole.notes.end() - static_cast<std::ptrdiff_t>(piece.notes.size()))) {
    return std::string("the notes differ when written in pieces");
  }
  return std::nullopt;
}

Fault vga_font_and_palette(const art::Piece& p) {
  if (!p.font || p.font->height != 16 || p.font->glyph_count != 256) return std::string("no 8x16 font");
  if (!p.palette) return std::string("no palette");
  if (!p.ice_colours) return std::string("not in iCE colours");
  return std::nullopt;
}

}  // namespace

Fault check_art_sauce(std::span<const std::uint8_t> input) {
  const art::SauceRead read = art::read_sauce(input);
  if (read.data_end > input.size()) return std::string("the data ends past the file");
  if (!read.sauce) {
    if (read.data_end != input.size()) return std::string("data cut off without a record");
    return std::nullopt;
  }
  if (read.data_end + art::sauce_record_bytes > input.size())
    return std::string("the data runs into the record");
  const art::Sauce& s = *read.sauce;
  const std::pair<const std::string*, std::size_t> fields[] = {
      {&s.version, 2}, {&s.title, 35}, {&s.author, 20}, {&s.group, 20}, {&s.date, 8}, {&s.font_name, 22},
  };
  const auto trimmed = [](const std::string& t, std::size_t most) {
    return t.size() <= most && (t.empty() || (t.back() != ' ' && t.back() != '\0'));
  };
  for (const auto& [text, most] : fields) {
    if (!trimmed(*text, most)) return "a text field not trimmed to its " + std::to_string(most) + " bytes";
  }
  for (const std::string& line : s.comments) {
    if (!trimmed(line, art::sauce_comment_bytes))
      return std::string("a comment line not trimmed to 64 bytes");
  }
  if (!s.comments.empty() &&
      read.data_end + 5 + s.comments.size() * art::sauce_comment_bytes + art::sauce_record_bytes >
          input.size()) {
    return std::string("comment lines that the file has no room for");
  }
  return std::nullopt;
}

Fault check_art_bin(std::span<const std::uint8_t> input) {
  return art_piece(
      input, [](std::span<const std::uint8_t> file) { return art::read_bin(file); },
      [&](const art::Piece& p) -> Fault {
        const auto data = art_data(input);
        for (std::size_t i = 0; i < p.cells.size() && 2 * i + 1 < data.size(); ++i) {
          if (p.cells[i] != art::Cell{data[2 * i], data[2 * i + 1]})
            return "cell " + std::to_string(i) + " is not the file's";
        }
        return std::nullopt;
      });
}

Fault check_art_xbin(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_xbin, [&](const art::Piece& p) -> Fault {
    const auto data = art_data(input);
    const int width = data[5] | data[6] << 8;
    const int height = data[7] | data[8] << 8;
    if (p.width != width || p.height != height) return std::string("a size other than the header's");
    return std::nullopt;
  });
}

Fault check_art_adf(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_adf, vga_font_and_palette);
}

Fault check_art_idf(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_idf, vga_font_and_palette);
}

Fault check_art_tundra(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_tundra, [](const art::Piece& p) -> Fault {
    if (p.colours.size() != p.cells.size()) return std::string("cells without 24-bit colours");
    return text_width(p);
  });
}

Fault check_art_pcboard(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_pcboard, [&](const art::Piece& p) -> Fault {
    if (Fault f = text_width(p)) return f;
    return streamed_alike(p, input);
  });
}

Fault check_art_avatar(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_avatar, [&](const art::Piece& p) -> Fault {
    if (Fault f = text_width(p)) return f;
    return streamed_alike(p, input);
  });
}

Fault check_art_rip(std::span<const std::uint8_t> input) {
  const art::RipScreen screen = art::draw_rip(input);
  if (screen.pixels.size() != static_cast<std::size_t>(art::rip_width * art::rip_height))
    return std::string("a screen other than 640x350");
  if (std::any_of(screen.pixels.begin(), screen.pixels.end(), [](std::uint8_t p) { return p > 15; }))
    return std::string("a pixel of no colour 0-15");
  if (std::any_of(screen.palette.begin(), screen.palette.end(), [](std::uint8_t v) { return v > 63; }))
    return std::string("a palette register above 63");
  // Each kind of thing read past is said once: a few dozen kinds at most.
  if (screen.notes.size() > 64)
    return "notes of " + std::to_string(screen.notes.size()) + " things read past";
  return art_piece(
      input, [](std::span<const std::uint8_t> file) { return art::read_rip(file); }, text_width);
}

namespace {
Fault home_screen(const art::Piece& p, int rows, std::span<const std::uint8_t> input) {
  if (p.width != 40) return std::string("a home computer's screen not 40 columns");
  if (p.height < rows && p.notes.empty()) return std::string("fewer rows than a screen has");
  if (!p.font || p.font->height != 8 || p.font->glyph_count != 256 || !p.palette)
    return std::string("a home computer's screen without its font and colours");
  return streamed_alike(p, input);
}
}  // namespace

Fault check_art_petscii(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_petscii, [&](const art::Piece& p) { return home_screen(p, 25, input); });
}

Fault check_art_atascii(std::span<const std::uint8_t> input) {
  return art_piece(input, art::read_atascii, [&](const art::Piece& p) { return home_screen(p, 24, input); });
}

Fault check_console(std::span<const std::uint8_t> input) {
  const Chunked c = chunked(input);
  pc::Video in_chunks;
  pc::Console console;
  std::size_t at = 0;
  for (std::size_t k = 0; at < c.bytes.size(); ++k) {
    const std::size_t n = std::min(c.sizes[k % c.sizes.size()], c.bytes.size() - at);
    console.write(c.bytes.subspan(at, n), in_chunks);
    at += n;
    if (in_chunks.cursor.row >= pc::text_rows || in_chunks.cursor.column >= pc::text_columns) {
      return "the cursor left the page" + where(at);
    }
  }
  pc::Video in_one_go;
  pc::Console whole;
  whole.write(c.bytes, in_one_go);
  if (in_one_go.text_page != in_chunks.text_page)
    return std::string("the page differs when written in chunks");
  if (in_one_go.cursor.row != in_chunks.cursor.row || in_one_go.cursor.column != in_chunks.cursor.column) {
    return std::string("the cursor differs when written in chunks");
  }
  if (whole.attribute() != console.attribute())
    return std::string("the colours differ when written in chunks");
  return std::nullopt;
}

Fault check_ansi_art(std::span<const std::uint8_t> input) {
  if (input.size() < 2) return std::nullopt;
  const int columns = (input[0] | input[1] << 8) % pc::Canvas::max_columns + 1;
  const Chunked c = chunked(input.subspan(2));
  const pc::AnsiArt art = pc::read_ansi_art(c.bytes, columns);

  const auto cells = static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height);
  if (art.width != columns)
    return "a canvas " + std::to_string(art.width) + " wide, not " + std::to_string(columns);
  if (art.cells.size() != cells) return std::string("cells that are not width * height");
  if (art.height < 0 || cells > pc::Canvas::max_cells)
    return "a canvas past its cap: " + std::to_string(art.height) + " rows";
  if (!art.colours.empty() && art.colours.size() != cells)
    return std::string("exact colours that are not one a cell");
  const auto colour_ok = [](std::uint32_t v) { return v <= 0xFFFFFF || v == pc::from_attribute; };
  for (const pc::CellColours& e : art.colours) {
    if (!colour_ok(e.foreground) || !colour_ok(e.background))
      return std::string("an exact colour out of range");
  }
  std::size_t pixels = 0;
  for (const pc::Picture& p : art.terminal.pictures) {
    if (p.width <= 0 || p.height <= 0 ||
        p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
      return "a picture of " + std::to_string(p.pixels.size()) + " pixels that is not width * height";
    if (p.column < 0 || p.column >= columns || p.width > (columns - p.column) * pc::picture_cell_width)
      return std::string("a picture past the canvas's right edge");
    for (const std::uint32_t v : p.pixels) {
      if (v > 0xFFFFFF && v != pc::Picture::clear) return std::string("a picture's colour out of range");
    }
    pixels += p.pixels.size();
  }
  if (pixels > pc::max_picture_pixels || art.terminal.pictures.size() > pc::max_pictures)
    return "pictures past their cap: " + std::to_string(pixels) + " pixels";

  pc::Canvas canvas(columns);
  pc::Console console(pc::ConsoleMode::art_file);
  for (std::size_t at = 0, k = 0; at < c.bytes.size(); ++k) {
    const std::size_t n = std::min(c.sizes[k % c.sizes.size()], c.bytes.size() - at);
    console.write(c.bytes.subspan(at, n), canvas);
    at += n;
    const pc::Position p = canvas.cursor();
    if (p.row < 0 || p.row > canvas.row_cap() || p.column < 0 || p.column >= columns) {
      return "the cursor left the canvas" + where(at);
    }
  }
  console.end_text(canvas);
  if (canvas.height() != art.height || !same_bytes(canvas.cells(), std::span(art.cells)) ||
      !same_bytes(canvas.colours(), std::span(art.colours))) {
    return std::string("the canvas differs when written in chunks");
  }
  const std::size_t notes =
      (canvas.cut() ? 1 : 0) + (console.in_sequence() ? 1 : 0) + console.terminal().notes.size();
  if (art.notes.size() != notes) return std::string("the notes differ when written in chunks");
  const pc::ArtTerminal& t = console.terminal();
  if (t.palette != art.terminal.palette || t.fonts != art.terminal.fonts ||
      t.line_speed != art.terminal.line_speed || t.soft_fonts.size() != art.terminal.soft_fonts.size() ||
      t.music != art.terminal.music) {
    return std::string("the terminal's state differs when written in chunks");
  }
  if (t.pictures.size() != art.terminal.pictures.size())
    return std::string("the pictures differ when written in chunks");
  for (std::size_t k = 0; k < t.pictures.size(); ++k) {
    const pc::Picture& a = t.pictures[k];
    const pc::Picture& b = art.terminal.pictures[k];
    if (a.row != b.row || a.column != b.column || a.width != b.width || a.height != b.height ||
        a.pixels != b.pixels)
      return "picture " + std::to_string(k) + " differs when written in chunks";
  }
  return std::nullopt;
}

Fault check_keys(std::span<const std::uint8_t> input) {
  using hosts::terminal::InputEvent;
  using hosts::terminal::InputKind;
  using hosts::terminal::KeyDecoder;
  const Chunked c = chunked(input);
  const std::string_view bytes(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
  const auto long_after = hosts::terminal::Instant(std::chrono::hours(1));

  std::vector<InputEvent> whole;
  {
    KeyDecoder d;
    d.feed(bytes, {}, whole);
    d.expire(long_after, whole);
  }
  std::vector<InputEvent> split;
  {
    KeyDecoder d;
    for (std::size_t at = 0, k = 0; at < bytes.size(); ++k) {
      const std::size_t n = std::min(c.sizes[k % c.sizes.size()], bytes.size() - at);
      d.feed(bytes.substr(at, n), {}, split);
      at += n;
    }
    d.expire(long_after, split);
  }
  if (split != whole) return std::string("the keys differ when the bytes come in parts");

  static const auto extended = [] {
    std::array<bool, 256> scans{};
    for (int k = 0; k <= static_cast<int>(hosts::Key::tab); ++k) {
      const pc::Keystroke s = hosts::keystroke(static_cast<hosts::Key>(k));
      if (s.code == 0) scans[s.scan] = true;
    }
    for (const char32_t ch : std::u32string(U"abcdefghijklmnopqrstuvwxyz0123456789")) {
      if (const auto s = hosts::alt_keystroke(ch)) scans[s->scan] = true;
    }
    return scans;
  }();
  const bool any_control =
      std::any_of(c.bytes.begin(), c.bytes.end(), [](std::uint8_t b) { return b < 0x20 || b == 0x7F; });
  std::size_t keys = 0;
  for (const InputEvent& e : whole) {
    if (e.kind == InputKind::break_key && !any_control)
      return std::string("a break key from no control byte");
    if (e.kind != InputKind::key) continue;
    ++keys;
    if (e.key.code == 0 && !extended[e.key.scan]) {
      return "an extended key with a scan code no key has: " + std::to_string(e.key.scan);
    }
    if ((e.key.code < 0x20 || e.key.code == 0x7F) && e.key.code != 0 && !any_control) {
      return "the control key " + std::to_string(e.key.code) + " from no control byte";
    }
  }
  if (keys > c.bytes.size()) return std::string("more keys than bytes");

  // The same bytes with the waits running out between the parts: anything may come of it but a crash.
  std::vector<InputEvent> waited;
  KeyDecoder d;
  hosts::terminal::Instant now{};
  for (std::size_t at = 0, k = 0; at < bytes.size(); ++k) {
    const std::size_t n = std::min(c.sizes[k % c.sizes.size()], bytes.size() - at);
    d.feed(bytes.substr(at, n), now, waited);
    at += n;
    now += std::chrono::milliseconds(c.sizes[k % c.sizes.size()] * 40);
    d.expire(now, waited);
  }
  return std::nullopt;
}

Fault check_piece(std::span<const std::uint8_t> input) {
  Fault fault;
  const Fault named = accepted_or_named([&] {
    const content::Bytes text = content::screen_text_of(file_name, input);
    if (text.empty() || text.back() != '$' || std::count(text.begin(), text.end(), '$') != 1) {
      fault = "an accepted text without its one \"$\" at its end";
    }
  });
  return named ? named : fault;
}

Fault check_menu(std::span<const std::uint8_t> input) {
  return accepted_or_named([&] { content::menu_screen_of(file_name, input); });
}

Fault check_catalogue(std::span<const std::uint8_t> input) {
  bool accepted = false;
  const Fault named = accepted_or_named([&] {
    content::catalogue_of(file_name,
                          std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
    accepted = true;
  });
  if (named) return named;
  if (accepted && !strict_utf8(input)) return std::string("a catalogue that is not UTF-8 was accepted");
  return std::nullopt;
}

Fault check_picture(std::span<const std::uint8_t> input) {
  Fault fault;
  const Fault named = accepted_or_named([&] {
    const content::PictureRecord record = content::picture_of(file_name, input);
    const auto palette = std::span(record).subspan(pc::frame_buffer_bytes);
    if (std::any_of(palette.begin(), palette.end(), [](std::uint8_t c) { return c > 63; })) {
      fault = "a palette component above 63";
    }
  });
  return named ? named : fault;
}

namespace {

// The tree below `node`, against the caps: the first fault, or nothing; `entries` and `bytes` counted.
Fault walk_tree(const hosts::DriveNode& node, std::size_t depth, const hosts::DriveCaps& caps,
                std::size_t& entries, std::uint64_t& bytes) {
  for (const auto& child : node.children) {
    const std::string& n = child->name;
    if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\") != std::string::npos ||
        n.find('\0') != std::string::npos) {
      return "an entry named '" + n + "'";
    }
    ++entries;
    if (child->folder) {
      // An archive inside the archive is a folder whose own folders count from it.
      const bool archive = hosts::is_archive_name(n);
      if (!archive && depth + 1 > caps.depth) return "folders nested deeper than the cap, at " + n;
      if (Fault f = walk_tree(*child, archive ? 0 : depth + 1, caps, entries, bytes)) return f;
    } else {
      if (!child->bytes) return "a member with no bytes in memory: " + n;
      if (child->bytes->size() != child->size) return "a member whose size is not its bytes': " + n;
      if (child->size > caps.member_bytes) return "a member over the cap: " + n;
      bytes += child->size;
    }
  }
  return {};
}

}  // namespace

Fault check_archive(std::span<const std::uint8_t> input) {
  // The decoders' memory and what a stream unpacks bounded too, as the drive bounds them, so that an
  // input asking for a larger dictionary than the cap is refused before it is decoded (a stream that
  // got past the check would show as the run's memory running out).
  const hosts::DriveCaps caps{.entries = 512,
                              .depth = 8,
                              .member_bytes = 1 << 20,
                              .archive_bytes = 4 << 20,
                              .unpacked_bytes = 16 << 20,
                              .decoder_bytes = 16 << 20};
  hosts::DriveBuilder builder(caps, &hosts::libarchive_opener());
  builder.add_archive_bytes(builder.root(), "fuzzed.zip", input, "fuzzed.zip");
  std::size_t entries = 0;
  std::uint64_t bytes = 0;
  const hosts::DriveNode& root = builder.root();
  if (root.children.empty()) return {};  // left out whole
  entries = 1;                           // the archive's own folder
  if (Fault f = walk_tree(*root.children.front(), 0, caps, entries, bytes)) return f;
  if (entries > caps.entries) return "more entries than the cap: " + std::to_string(entries);
  if (bytes > caps.archive_bytes) return "more bytes in memory than the cap: " + std::to_string(bytes);
  return {};
}

Fault check_dos_paths(std::span<const std::uint8_t> input) {
  auto drive = std::make_shared<hosts::DriveTree>();
  const auto bytes_of = [](std::string_view s) { return hosts::Bytes(s.begin(), s.end()); };
  hosts::DriveNode* art = hosts::DriveTree::add(drive->root(), hosts::DriveTree::folder("Art"));
  hosts::DriveTree::add(*art, hosts::DriveTree::file("inside.ans", bytes_of("inside")));
  hosts::DriveTree::add(drive->root(), hosts::DriveTree::file("top.bin", bytes_of("top")));
  const std::vector<std::string> names = {"Art", "inside.ans", "top.bin"};
  pc::DosFiles files;
  files.mount(drive);

  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  std::size_t from = 0;
  for (int line = 0; line < 32 && from <= text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view path = text.substr(from, end - from);
    from = end + 1;
    const auto opened = files.open(path, pc::open_read);
    if (opened.ok()) {
      std::array<std::uint8_t, 16> got{};
      const auto read = files.read(opened.value, got);
      const std::string_view content(reinterpret_cast<const char*>(got.data()), read.value);
      if (content != "inside" && content != "top")
        return "an open of '" + std::string(path) + "' read something else";
      files.close(opened.value);
    }
    pc::FindArea area;
    int found = 0;
    for (auto e = files.find_first(path, pc::attribute_folder, area); e == pc::DosError::none;
         e = files.find_next(area)) {
      if (std::find(names.begin(), names.end(), area.name) == names.end()) {
        return "a find of '" + std::string(path) + "' gave " + area.name;
      }
      if (++found > 3) return "a find of '" + std::string(path) + "' did not end";
    }
  }
  return {};
}

Fault check_play_picture(std::span<const std::uint8_t> input) {
  const auto format = play::picture_format(input);
  if (!format) return {};
  play::DecodedPicture decoded;
  try {
    decoded = play::decode_picture(input, *format);
  } catch (const play::PictureError&) {
    return {};
  }
  if (decoded.width <= 0 || decoded.height <= 0) return "a picture of no pixels decoded";
  if (decoded.rgb.size() !=
      static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 3)
    return "pixels that are not the picture's size";
  const play::ScreenPicture screen = play::fit_to_screen(decoded);
  if (screen.pixels.size() != pc::frame_buffer_bytes) return "a screen that is not 320x200";
  if (std::any_of(screen.palette.begin(), screen.palette.end(), [](std::uint8_t c) { return c > 63; }))
    return "a palette component above 63";
  return {};
}

}  // namespace fuzz
