// A collection as the render tool walks it: the paths named (and those read with --files-from), each
// folder walked with -r, each archive opened through the drive as the folder of its members, archives
// inside archives too; every file's picture placed in --out-dir where the collection's tree has it.
//
// A picture is named for its file without the ending (pack/FILE_ID.png) unless another file of the
// same folder has that name too, when both keep their whole names (x.adf.png, x.bin.png). An archive is
// a folder of its name in the tree (pack.zip/NAME.png). A file whose picture another file already takes
// (two folders of one name named) is left out with a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/drive/tree.h"

namespace render_tool {

// The name that stands for standard input among the files, and as the list of --files-from.
inline constexpr std::string_view standard_input_name = "-";

// A file to draw: a host file, read when its turn comes, or bytes already in memory (standard input,
// an archive's member).
struct Source {
  std::string shown;                          // as lines name it: the path given, or below an archive
  std::filesystem::path host;                 // a host file
  std::shared_ptr<const hosts::Bytes> bytes;  // or the bytes themselves
  std::string name;                           // its own name, whose ending says its format
  std::filesystem::path folder;               // where its picture goes, below --out-dir
  std::uint64_t size = 0;
  std::filesystem::path picture;  // below --out-dir, once named
};

// One step of a run, in the order the paths were given: a file, an archive to open when its turn comes
// (its members then drawn as the files of its folder), or a line about a path left out.
struct Step {
  enum class Kind { file, archive, left_out };
  Kind kind = Kind::file;
  Source source;     // the file, or the archive (its folder the one its members' folder is in)
  std::string line;  // why it is left out
};

struct Walk {
  bool folders = false;        // -r: folders named are walked
  std::filesystem::path skip;  // a folder not walked: the pictures' own, where they go inside the collection
};

// The steps for the paths given ("-" is standard input), each a picture name given (name_pictures).
std::vector<Step> walk_collection(const std::vector<std::filesystem::path>& paths, const Walk& walk);

// The archive's members as steps, in the archive's order, with the lines of what the drive left out;
// their pictures named in the archive's folder.
std::vector<Step> open_archive(const Source& archive);

// Each file's picture named in its folder as the header says, and each archive's folder; a step whose
// picture or folder another already takes becomes a line.
void name_pictures(std::vector<Step>& steps);

// The paths in a list: one a line, or NUL-separated (-0); empty ones skipped.
std::vector<std::filesystem::path> paths_in(const std::string& list, bool nul_separated);

// The picture's name for a file named `name` in standard form: "-" (standard input) is "stdin".
std::string picture_stem(const std::string& name, bool whole);

}  // namespace render_tool
