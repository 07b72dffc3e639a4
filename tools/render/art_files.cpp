// The art files named, read; and what each holds, printed (--info).
#include <iostream>

#include "art/readers.h"
#include "tools/render/info.h"
#include "tools/render/jobs.h"

namespace render_tool {

content::Bytes file_bytes(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) {
    throw content::Error(shown(file) + (std::filesystem::exists(file) ? ": not a file" : ": no such file"));
  }
  return content::read_file(file);
}

art::Piece read_piece(const Options& o, const std::filesystem::path& file, const content::Bytes& bytes) {
  try {
    return art::read_piece(file.string(), bytes, o.columns, o.look.rules);
  } catch (const art::Error& e) {
    throw content::Error(shown(file) + ": " + e.what());
  }
}

int print_info(const Options& o) {
  int failed = 0;
  for (const auto& file : o.files) {
    try {
      const art::Piece piece = read_piece(o, file, file_bytes(file));
      const render_tool::PieceStyle style = render_tool::style_of(piece, o.look);
      std::cout << (o.json ? render_tool::info_json(file.string(), piece, style)
                           : render_tool::info_text(file.string(), piece, style));
    } catch (const std::exception& e) {
      std::cerr << tool_name() << ": " << said_of(e) << "\n";
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace render_tool
