// What `render --info` tells of an art file: its SAUCE record as the file has it, and what the file holds
// as the tool reads it (format, size, font, flags, colours, the repairs made), as text for a person or
// as JSON for a script. Text fields are code page 437 in the file, UTF-8 here.
#pragma once

#include <string>

#include "art/piece.h"
#include "tools/render/piece_picture.h"

namespace render_tool {

std::string info_text(const std::string& file, const art::Piece& piece, const PieceStyle& style);
std::string info_json(const std::string& file, const art::Piece& piece, const PieceStyle& style);

}  // namespace render_tool
