// The box of a piece's SAUCE record and of the notes its reading made, and the box a failure is said in.
#include <algorithm>

#include "art/piece_font.h"
#include "common/fonts.h"
#include "common/keys.h"
#include "common/platform.h"
#include "play/piece_screen.h"

namespace play {

namespace {
using namespace common::keys;
}  // namespace

std::vector<std::string> record_lines(const Entry& entry, const art::Piece& piece) {
  std::vector<std::string> lines;
  const auto field = [&](std::string_view name, const std::string& value) {
    if (!value.empty()) lines.push_back(std::string(name) + value);
  };
  if (piece.sauce) {
    const art::Sauce& s = *piece.sauce;
    field("Title    ", shown_name(s.title));
    field("Author   ", shown_name(s.author));
    field("Group    ", shown_name(s.group));
    field("Date     ", date_text(s.date));
  } else {
    lines.emplace_back("No SAUCE record.");
  }
  field("File     ", shown_name(entry.name) + ", " + grouped(entry.size) + " bytes");
  field("Format   ", std::string(art::name_of(piece.format)) + ", " + std::to_string(piece.width) + " x " +
                         std::to_string(piece.height));
  field("Font     ", piece.font ? "its own, 8x" + std::to_string(piece.font->height) : piece.font_name);
  // A font the PC does not carry is named with the one it is drawn in.
  if (const art::PieceFont shown = art::piece_font(piece); !shown.drawn_in.empty())
    lines.push_back("         not carried: drawn in " + shown.drawn_in);
  if (piece.ice_colours) lines.emplace_back("Colours  iCE (bright backgrounds)");
  if (piece.sauce && !piece.sauce->comments.empty()) {
    lines.emplace_back("");
    for (const auto& c : piece.sauce->comments) lines.push_back(shown_name(c));
  }
  if (!piece.notes.empty()) {
    lines.emplace_back("");
    for (const auto& n : piece.notes) lines.push_back(n);
  }
  return lines;
}

void say(const std::string& title, const std::vector<std::string>& lines) {
  common::set_video_mode(pc::mode_text);
  common::hide_cursor();
  put_box(pc::text_rows, title, lines);
  put_hints(pc::text_rows - 1, {{"Any key", "Back"}});
  if (common::wait_key() == extended) common::wait_key();
}

bool glyphs_of_code_page_437(const art::Piece& piece) {
  const art::PieceFont shown = art::piece_font(piece);
  if (shown.from == art::PieceFont::From::own) return false;
  for (const pc::Font* f : {&pc::fonts::cp437_8x16, &pc::fonts::cp437_8x14, &pc::fonts::cp437_8x8}) {
    if (shown.font.rows == f->rows) return true;
  }
  return false;
}

bool font_carried(const art::Piece& piece) {
  const art::PieceFont shown = art::piece_font(piece);
  const auto same = [&](const pc::Font* f) {
    return f->height == shown.font.height && f->bytes() == shown.font.bytes() &&
           std::equal(f->rows, f->rows + f->bytes(), shown.font.rows);
  };
  for (const pc::Font* f : pc::fonts::all()) {
    if (same(f)) return true;
  }
  for (const pc::fonts::MachineFont& other : pc::fonts::other_machines()) {
    if (same(other.font)) return true;
  }
  return false;
}

}  // namespace play
