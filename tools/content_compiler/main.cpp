// The content compiler, run by the build:
//
//   content_compiler viewer --menu MENU.bin --catalogue CATALOGUE.txt --out OUT.cpp PIECE.ans...
//   content_compiler advert --out OUT.cpp SCREEN1.ans SCREEN2.ans
//   content_compiler intro --out OUT.cpp PICTURE_A.png PICTURE_B.png
//   content_compiler check menu|catalogue|piece|advert|picture FILE
//
// On any refusal it prints one line naming the file and the byte offset or row, exits 1 and leaves
// OUT.cpp as it was.
#include <iostream>
#include <string>
#include <vector>

#include "tools/content_compiler/readers.h"
#include "tools/content_compiler/sources.h"

namespace {

constexpr const char* usage =
    "usage: content_compiler viewer --menu MENU.bin --catalogue CATALOGUE.txt --out OUT.cpp PIECE.ans...\n"
    "       content_compiler advert --out OUT.cpp SCREEN1.ans SCREEN2.ans\n"
    "       content_compiler intro --out OUT.cpp PICTURE_A.png PICTURE_B.png\n"
    "       content_compiler check menu|catalogue|piece|advert|picture FILE\n";

struct Usage {};

void check(const std::string& kind, const std::string& file) {
  const content::Bytes bytes = content::read_file(file);
  if (kind == "menu") {
    content::menu_screen_of(file, bytes);
  } else if (kind == "catalogue") {
    content::catalogue_of(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else if (kind == "piece") {
    content::screen_text_of(file, bytes);
  } else if (kind == "advert") {
    content::advert_screen_of(file, bytes);
  } else if (kind == "picture") {
    content::picture_of(file, bytes);
  } else {
    throw Usage{};
  }
}

int run(const std::vector<std::string>& args) {
  if (args.empty()) throw Usage{};
  const std::string& mode = args[0];
  if (mode == "check") {
    if (args.size() != 3) throw Usage{};
    check(args[1], args[2]);
    return 0;
  }

  std::string out;
  content::ViewerFiles viewer;
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw Usage{};
      return args[++i];
    };
    if (args[i] == "--out") {
      out = value();
    } else if (mode == "viewer" && args[i] == "--menu") {
      viewer.menu = value();
    } else if (mode == "viewer" && args[i] == "--catalogue") {
      viewer.catalogue = value();
    } else if (args[i].starts_with("--")) {
      throw Usage{};
    } else {
      files.push_back(args[i]);
    }
  }
  if (out.empty()) throw Usage{};

  if (mode == "viewer") {
    if (viewer.menu.empty() || viewer.catalogue.empty()) throw Usage{};
    viewer.pieces = files;
    content::write_atomically(out, content::viewer_source(viewer));
  } else if (mode == "advert") {
    if (files.size() != 2) {
      throw content::Error(std::to_string(files.size()) +
                           " advert screens given: the advert has exactly two");
    }
    content::write_atomically(out, content::advert_source(files[0], files[1]));
  } else if (mode == "intro") {
    if (files.size() != 2) {
      throw content::Error(std::to_string(files.size()) + " pictures given: the intro has exactly two");
    }
    content::write_atomically(out, content::intro_source(files[0], files[1]));
  } else {
    throw Usage{};
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Usage&) {
    std::cerr << usage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "content_compiler: error: " << e.what() << "\n";
    return 1;
  }
}
