// The files' pictures: one file, or a pack of them drawn on threads, what each gave rise to said in the
// order the files were given.
#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "art/formats.h"
#include "hosts/shown_name.h"
#include "tools/render/jobs.h"
#include "tools/render/picture.h"
#include "tools/render/piece_picture.h"
#include "tools/render/rip_picture.h"

namespace render_tool {

namespace {

bool is_bin(const std::filesystem::path& p) {
  return art::extension_of(p.extension().string()) == ".bin";
}

// The final screen the programs' console leaves of an ANSI file, or a BIN file's first screen.
render::Image render_screen(const Options& o, const std::filesystem::path& file,
                            const content::Bytes& bytes) {
  if (is_bin(file)) return render_tool::render_bin(content::bin_body(bytes), false, o.blink_on);
  return render_tool::render_ans(content::ans_body(bytes), o.blink_on);
}

// What drawing one file gave rise to: the lines for standard output (--verbose) and for standard error.
struct Said {
  std::ostringstream out;
  std::ostringstream err;
  bool failed = false;
};

void render_file(const Options& o, const std::filesystem::path& file, const std::filesystem::path& out,
                 Said& said) {
  const content::Bytes bytes = file_bytes(file);
  render::Image image;
  render_tool::Bands bands;
  if (o.screen) {
    image = render_screen(o, file, bytes);
    bands = render_tool::bands_of(image);
  } else if (const art::Piece piece = read_piece(o, file, bytes); piece.format == art::Format::rip) {
    // A RIPscrip screen is graphics, shown in the EGA's mode as the player shows it.
    std::vector<std::string> read_past;
    image = render_tool::draw_rip_picture(bytes, read_past);
    bands = render_tool::bands_of(image);
    if (o.verbose) {
      for (const std::string& n : read_past) said.out << file.string() << ": " << n << "\n";
    }
  } else {
    render_tool::PieceLook look = o.look;
    look.blink_on = o.blink_on;
    if (piece.format == art::Format::ansi) look.least_rows = pc::text_rows;  // at least a screen
    std::vector<std::string> stood_in;
    bands = render_tool::piece_bands(piece, look, stood_in);
    for (const std::string& n : stood_in)
      said.err << tool_name() << ": warning: " << shown(file) << ": " << hosts::shown_name(n) << "\n";
    if (o.verbose) {
      for (const std::string& n : piece.notes) said.out << file.string() << ": " << n << "\n";
    }
  }
  render_tool::write_png(out, bands);
  if (o.verbose) said.out << out.string() << ": " << bands.width << "x" << bands.height << "\n";
}

// One file drawn, its failure said as the rest of what it gave rise to.
void draw_one(const Options& o, const std::filesystem::path& file, const std::filesystem::path& out,
              Said& said) {
  try {
    render_file(o, file, out, said);
  } catch (const std::bad_alloc&) {
    said.err << tool_name() << ": " << shown(file) << ": out of memory\n";
    said.failed = true;
  } catch (const std::exception& e) {
    said.err << tool_name() << ": " << said_of(e) << "\n";
    said.failed = true;
  }
}

}  // namespace

int render_files(const Options& o) {
  if (!o.out_dir.empty()) std::filesystem::create_directories(o.out_dir);
  // Two files of one name would overwrite each other's picture: say so before drawing either.
  std::map<std::filesystem::path, std::filesystem::path> outs;
  for (const auto& file : o.files) {
    const std::filesystem::path out = o.out_dir.empty() ? o.out : o.out_dir / file.stem().concat(".png");
    if (const auto [at, added] = outs.emplace(out, file); !added) {
      throw Usage{shown(at->second) + " and " + shown(file) + " would both be drawn to " + shown(out)};
    }
  }
  const std::size_t count = o.files.size();
  const auto out_of = [&](std::size_t i) {
    return o.out_dir.empty() ? o.out : o.out_dir / o.files[i].stem().concat(".png");
  };
  // The files are drawn on as many threads as asked, each taking the next file not yet begun, the
  // largest first (a tall piece begun last would keep the others waiting); what each gave rise to is
  // said as soon as every file before it has been said, so in the order given.
  std::vector<std::size_t> order(count);
  std::vector<std::uintmax_t> sizes(count);
  for (std::size_t i = 0; i < count; ++i) {
    order[i] = i;
    std::error_code unknown;
    sizes[i] = std::filesystem::file_size(o.files[i], unknown);
    if (unknown) sizes[i] = 0;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  std::vector<Said> said(count);
  std::vector<char> done(count, 0);
  std::mutex mutex;
  std::condition_variable drawn;
  std::size_t next = 0;
  const auto work = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        const std::lock_guard lock(mutex);
        if (next == count) return;
        i = order[next++];
      }
      draw_one(o, o.files[i], out_of(i), said[i]);
      {
        const std::lock_guard lock(mutex);
        done[i] = 1;
      }
      drawn.notify_one();
    }
  };
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t jobs =
      std::min<std::size_t>(count, o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : processors);
  std::vector<std::jthread> threads;
  if (jobs > 1) {
    threads.reserve(jobs);
    for (std::size_t t = 0; t < jobs; ++t) threads.emplace_back(work);
  }
  int failed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (jobs > 1) {
      std::unique_lock lock(mutex);
      drawn.wait(lock, [&] { return done[i] != 0; });
    } else {
      draw_one(o, o.files[i], out_of(i), said[i]);
    }
    std::cout << said[i].out.str() << std::flush;
    std::cerr << said[i].err.str();
    failed += said[i].failed;
    said[i] = Said{};  // its words said, its memory given back
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace render_tool
