// What the render tool does, each a job of its own: pictures of art files (a pack of them on threads),
// what the files hold (--info), and a program's run as pictures or a recording. Each returns the
// tool's status and throws Usage for a command line it cannot follow.
#pragma once

#include <filesystem>
#include <string>

#include "art/piece.h"
#include "tools/content_compiler/readers.h"
#include "tools/render/options.h"

namespace render_tool {

// The bytes of a file named, a refusal where it is no file.
content::Bytes file_bytes(const std::filesystem::path& file);
// The piece in a file, as --columns asks, a refusal naming the file.
art::Piece read_piece(const Options& o, const std::filesystem::path& file, const content::Bytes& bytes);

// The files' pictures, to --out or into --out-dir, as many at once as --jobs asks.
int render_files(const Options& o);
// What each file holds, as text or JSON.
int print_info(const Options& o);
// The program's run: a picture at each key wait and at its end, or a recording.
int render_program(const Options& o);
// The programs it runs, "a, b", for the help.
std::string program_names();

}  // namespace render_tool
