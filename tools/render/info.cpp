#include "tools/render/info.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "pc/cp437.h"

namespace render_tool {

namespace {

std::string utf8(const std::string& cp437) {
  std::string out;
  for (const char c : cp437) pc::cp437::append_utf8(out, static_cast<std::uint8_t>(c));
  return out;
}

const char* data_type_name(art::DataType t) {
  switch (t) {
    case art::DataType::none:
      return "none";
    case art::DataType::character:
      return "character";
    case art::DataType::bitmap:
      return "bitmap";
    case art::DataType::vector:
      return "vector";
    case art::DataType::audio:
      return "audio";
    case art::DataType::binary_text:
      return "binary text";
    case art::DataType::xbin:
      return "XBin";
    case art::DataType::archive:
      return "archive";
    case art::DataType::executable:
      return "executable";
  }
  return "unknown";
}

const char* spacing_name(art::LetterSpacing s) {
  return s == art::LetterSpacing::eight ? "8" : s == art::LetterSpacing::nine ? "9" : "unsaid";
}

const char* aspect_name(art::AspectRatio a) {
  return a == art::AspectRatio::legacy ? "legacy" : a == art::AspectRatio::square ? "square" : "unsaid";
}

// Everything told, in one structure for both forms.
nlohmann::ordered_json describe(const std::string& file, const art::Piece& piece, const PieceStyle& style) {
  nlohmann::ordered_json j;
  j["file"] = file;
  j["format"] = art::name_of(piece.format);
  j["columns"] = piece.width;
  j["rows"] = piece.height;
  j["font"] = utf8(style.font);
  j["font_height"] = style.font_height;
  j["cell_width"] = style.cell_width;
  j["ice_colours"] = style.ice_colours;
  j["stretched"] = style.stretched;
  j["own_font"] =
      piece.font ? nlohmann::ordered_json{{"height", piece.font->height}, {"glyphs", piece.font->glyph_count}}
                 : nlohmann::ordered_json(nullptr);
  j["own_palette"] = piece.palette.has_value();
  j["true_colours"] = !piece.colours.empty();
  nlohmann::ordered_json pictures = nlohmann::ordered_json::array();
  for (const pc::Picture& p : piece.pictures) {
    pictures.push_back({{"row", p.row}, {"column", p.column}, {"width", p.width}, {"height", p.height}});
  }
  j["pictures"] = pictures;
  nlohmann::ordered_json notes = nlohmann::ordered_json::array();
  for (const std::string& n : piece.notes) notes.push_back(utf8(n));
  for (const std::string& n : style.notes) notes.push_back(utf8(n));
  j["notes"] = notes;
  if (!piece.sauce) {
    j["sauce"] = nullptr;
    return j;
  }
  const art::Sauce& s = *piece.sauce;
  nlohmann::ordered_json r;
  r["title"] = utf8(s.title);
  r["author"] = utf8(s.author);
  r["group"] = utf8(s.group);
  r["date"] = utf8(s.date);
  r["file_size"] = s.file_size;
  r["data_type"] = data_type_name(s.data_type);
  r["file_type"] = s.file_type;
  r["tinfo"] = s.tinfo;
  r["flags"] = s.flags;
  r["ice_colours"] = s.ice_colours;
  r["letter_spacing"] = spacing_name(s.letter_spacing);
  r["aspect_ratio"] = aspect_name(s.aspect_ratio);
  r["font_name"] = utf8(s.font_name);
  nlohmann::ordered_json comments = nlohmann::ordered_json::array();
  for (const std::string& c : s.comments) comments.push_back(utf8(c));
  r["comments"] = comments;
  j["sauce"] = r;
  return j;
}

}  // namespace

std::string info_json(const std::string& file, const art::Piece& piece, const PieceStyle& style) {
  return describe(file, piece, style).dump(2) + "\n";
}

std::string info_text(const std::string& file, const art::Piece& piece, const PieceStyle& style) {
  const nlohmann::ordered_json j = describe(file, piece, style);
  std::ostringstream out;
  out << j["file"].get<std::string>() << ": " << j["format"].get<std::string>() << ", " << piece.width << "x"
      << piece.height << " cells\n";
  out << "  font: " << j["font"].get<std::string>() << " (8x" << style.font_height << " in cells "
      << style.cell_width << " pixels wide)";
  if (piece.font) out << ", the file's own of " << piece.font->glyph_count << " glyphs";
  out << "\n  colours: " << (style.ice_colours ? "iCE (bright backgrounds, no blink)" : "blink")
      << (piece.palette ? ", the file's own palette" : "")
      << (piece.colours.empty() ? "" : ", 24-bit colours") << (style.stretched ? "; stretched to 4:3" : "")
      << "\n";
  if (!piece.pictures.empty()) {
    out << "  pictures: " << piece.pictures.size() << " in sixels,";
    const char* between = " ";
    for (const pc::Picture& p : piece.pictures) {
      out << between << p.width << "x" << p.height << " pixels at row " << p.row + 1 << ", column "
          << p.column + 1;
      between = "; ";
    }
    out << "\n";
  }
  if (piece.sauce) {
    const auto& r = j["sauce"];
    out << "  SAUCE: \"" << r["title"].get<std::string>() << "\" by " << r["author"].get<std::string>();
    if (!r["group"].get<std::string>().empty()) out << " of " << r["group"].get<std::string>();
    out << ", " << r["date"].get<std::string>() << "\n";
    out << "    data type " << r["data_type"].get<std::string>() << ", file type "
        << int{piece.sauce->file_type} << ", TInfo " << piece.sauce->tinfo[0] << " " << piece.sauce->tinfo[1]
        << " " << piece.sauce->tinfo[2] << " " << piece.sauce->tinfo[3] << ", flags "
        << int{piece.sauce->flags} << " (letter spacing " << r["letter_spacing"].get<std::string>()
        << ", aspect " << r["aspect_ratio"].get<std::string>() << ")";
    if (!piece.sauce->font_name.empty()) out << ", font \"" << r["font_name"].get<std::string>() << "\"";
    out << "\n";
    for (const auto& c : r["comments"]) out << "    | " << c.get<std::string>() << "\n";
  } else {
    out << "  no SAUCE record\n";
  }
  for (const auto& n : j["notes"]) out << "  note: " << n.get<std::string>() << "\n";
  return out.str();
}

}  // namespace render_tool
