// What the render tool does, each a job of its own: pictures of art files (a pack of them on threads),
// what the files hold (--info), and a program's run as pictures or a recording. Each returns the
// tool's status and throws Usage for a command line it cannot follow.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "art/piece.h"
#include "tools/content_compiler/readers.h"
#include "tools/render/options.h"

namespace render_tool {

struct Source;

// A file the art readers refuse, or one too large to be read: said and counted apart from a failure
// to read or write.
class Refusal : public content::Error {
 public:
  using content::Error::Error;
};

// A file that is no art (a picture, an archive not opened, a program, data), left out of a collection's
// pictures with a line, as the player says what it is rather than drawing its bytes as text.
class NotArt : public content::Error {
 public:
  using content::Error::Error;
};

// How the files of a run ended.
struct Tally {
  std::size_t drawn = 0;
  std::size_t refused = 0;
  std::size_t left_out = 0;  // never read: not found, a folder without -r, a member over a cap
  std::size_t failed = 0;    // could not be read or written
  std::size_t total() const { return drawn + refused + left_out + failed; }
  Tally& operator+=(const Tally& t) {
    drawn += t.drawn;
    refused += t.refused;
    left_out += t.left_out;
    failed += t.failed;
    return *this;
  }
};

// The bytes of a file named, a refusal where it is no file.
content::Bytes file_bytes(const std::filesystem::path& file);
// Standard input, read whole (once), refused past the largest file.
content::Bytes standard_input_bytes();
// A list of paths, from a file or ("-") standard input.
std::string list_text(const std::filesystem::path& list);
// The piece in a file, as --columns asks, a refusal naming the file.
art::Piece read_piece(const Options& o, const std::string& name, const std::string& shown,
                      const content::Bytes& bytes);
art::Piece read_piece(const Options& o, const Source& source, const content::Bytes& bytes);

// The files' pictures, to --out or into --out-dir, as many at once as --jobs asks.
int render_files(const Options& o);
// What each file holds, as text or JSON.
int print_info(const Options& o);
// The program's run: a picture at each key wait and at its end, or a recording.
int render_program(const Options& o);
// The programs it runs, "a, b", for the help.
std::string program_names();

}  // namespace render_tool
