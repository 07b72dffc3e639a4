// The files' pictures: one file, or a collection of them drawn on one pool of threads, what each gave
// rise to said in the order the files were given, and a summary at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <vector>

#include "art/formats.h"
#include "hosts/shown_name.h"
#include "play/pictures.h"
#include "play/piece_screen.h"
#include "tools/render/collection.h"
#include "tools/render/index_page.h"
#include "tools/render/jobs.h"
#include "tools/render/picture.h"
#include "tools/render/piece_picture.h"
#include "tools/render/pool.h"
#include "tools/render/rip_picture.h"
#include "tools/render/thumbnail.h"

namespace render_tool {

namespace {

bool is_bin(const std::string& name) {
  return art::extension_of(std::filesystem::path(name).extension().string()) == ".bin";
}

// The final screen the programs' console leaves of an ANSI file, or a BIN file's first screen, as a
// piece of one screen, drawn in the look asked for.
art::Piece screen_piece(const std::string& name, const content::Bytes& bytes) {
  const std::vector<std::uint8_t> rows =
      is_bin(name) ? bin_rows(content::bin_body(bytes), false) : ans_rows(content::ans_body(bytes));
  art::Piece piece;
  piece.format = art::Format::ansi;
  piece.width = pc::text_columns;
  piece.height = pc::text_rows;
  piece.cells.resize(rows.size() / 2);
  for (std::size_t i = 0; i < piece.cells.size(); ++i) piece.cells[i] = {rows[2 * i], rows[2 * i + 1]};
  return piece;
}

// What drawing one file gave rise to: the lines for standard output (--verbose) and for standard error,
// and how it ended.
struct Said {
  std::ostringstream out;
  std::ostringstream err;
  Tally tally;
  std::vector<IndexEntry> entries;
};

// The bytes of the file as its source has them.
std::shared_ptr<const content::Bytes> bytes_of(const Source& s) {
  if (s.bytes) {
    if (s.bytes->size() > content::largest_file)
      throw Refusal(hosts::shown_name(s.shown) + ": larger than the " +
                    std::to_string(content::largest_file >> 20) + " MiB a file may be");
    return s.bytes;
  }
  if (s.name == standard_input_name && s.host.empty())
    return std::make_shared<content::Bytes>(standard_input_bytes());
  return std::make_shared<content::Bytes>(file_bytes(s.host));
}

void render_file(const Options& o, const Source& source, const std::filesystem::path& out, Pool& pool,
                 Said& said) {
  const auto bytes = bytes_of(source);
  if (!o.screen) {
    std::optional<std::string> what;
    if (const auto picture = play::picture_format(*bytes))
      what = "a " + std::string(play::name_of(*picture)) + " picture";
    if (!what) what = play::not_art(source.name, *bytes);
    if (what) throw NotArt(hosts::shown_name(source.shown) + ": " + *what + ", not art: left out");
  }
  if (!o.out_dir.empty()) std::filesystem::create_directories(out.parent_path());
  const art::Piece piece = o.screen ? screen_piece(source.name, *bytes) : read_piece(o, source, *bytes);
  render_tool::PieceLook look = o.look;
  look.blink_on = o.blink_on;
  if (piece.format == art::Format::ansi) look.least_rows = pc::text_rows;  // at least a screen
  std::vector<std::string> stood_in;
  Bands bands;
  render::Image rip_image;  // the bands read its rows as the picture is written: it lives as long
  if (!o.screen && piece.format == art::Format::rip) {
    // A RIPscrip screen is graphics, shown in the EGA's mode as the player shows it.
    std::vector<std::string> read_past;
    rip_image = render_tool::draw_rip_picture(*bytes, read_past);
    bands = render_tool::bands_of(rip_image);
    if (o.verbose) {
      for (const std::string& n : read_past) said.out << source.shown << ": " << n << "\n";
    }
  } else {
    bands = render_tool::piece_bands(piece, look, stood_in);
  }
  for (const std::string& n : stood_in)
    said.err << tool_name() << ": warning: " << hosts::shown_name(source.shown) << ": "
             << hosts::shown_name(n) << "\n";
  if (o.verbose) {
    for (const std::string& n : piece.notes) said.out << source.shown << ": " << n << "\n";
  }
  render_tool::write_png(out, bands, &pool, o.smallest);
  if (o.verbose) said.out << out.string() << ": " << bands.width << "x" << bands.height << "\n";
  IndexEntry entry = index_entry(source, piece, bands);
  if (o.thumbnail > 0) {
    std::filesystem::path thumb = out;
    thumb.replace_extension(".thumb.png");
    write_thumbnail(thumb, bands, o.thumbnail);
    entry.thumbnail = source.picture;
    entry.thumbnail.replace_extension(".thumb.png");
  }
  said.entries.push_back(std::move(entry));
}

// One file drawn, its failure said as the rest of what it gave rise to.
void draw_one(const Options& o, const Source& source, const std::filesystem::path& out, Pool& pool,
              Said& said) {
  try {
    render_file(o, source, out, pool, said);
    ++said.tally.drawn;
    return;
  } catch (const Refusal& e) {
    said.err << tool_name() << ": " << e.what() << "\n";
    ++said.tally.refused;
    return;
  } catch (const NotArt& e) {
    said.err << tool_name() << ": " << e.what() << "\n";
    ++said.tally.left_out;
    return;
  } catch (const std::bad_alloc&) {
    said.err << tool_name() << ": " << hosts::shown_name(source.shown) << ": out of memory\n";
  } catch (const std::exception& e) {
    said.err << tool_name() << ": " << said_of(e) << "\n";
  }
  ++said.tally.failed;
}

// The order the steps are begun in: the largest files first, so that a tall piece begun last does not keep
// the others waiting (its parts are drawn on the pool's threads all the same, but the files run out).
std::vector<std::size_t> largest_first(const std::vector<Step>& steps) {
  std::vector<std::size_t> order(steps.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return steps[a].source.size > steps[b].source.size; });
  return order;
}

void left_out(const std::string& line, Said& said) {
  said.err << tool_name() << ": " << line << "\n";
  ++said.tally.left_out;
}

// An archive's members drawn as the files of its folder, on the pool, what each gave rise to said in
// the archive's order.
void draw_archive(const Options& o, const Source& archive, Pool& pool, std::size_t at_once, Said& said) {
  std::vector<Step> members = open_archive(archive);
  std::vector<Said> of(members.size());
  const std::vector<std::size_t> order = largest_first(members);
  pool.run(members.size(), at_once, [&](std::size_t k) {
    const std::size_t i = order[k];
    const Step& m = members[i];
    if (m.kind == Step::Kind::left_out) return left_out(m.line, of[i]);
    draw_one(o, m.source, o.out_dir / m.source.picture, pool, of[i]);
  });
  for (Said& s : of) {
    said.out << s.out.str();
    said.err << s.err.str();
    said.tally += s.tally;
    for (IndexEntry& e : s.entries) said.entries.push_back(std::move(e));
  }
}

void say_summary(const Tally& t, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  std::cerr << tool_name() << ": " << t.drawn << " drawn, " << t.refused << " refused, " << t.left_out
            << " left out";
  if (t.failed > 0) std::cerr << ", " << t.failed << " failed";
  std::cerr << ", in " << time << "\n";
}

}  // namespace

int render_files(const Options& o) {
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::filesystem::path> paths = o.files;
  if (!o.files_from.empty()) {
    for (auto& p : paths_in(list_text(o.files_from), o.nul_separated)) paths.push_back(std::move(p));
  }
  // The pictures' folder, where it is inside a folder walked, is not walked: its pictures of an earlier
  // run are no art.
  if (!o.out_dir.empty()) std::filesystem::create_directories(o.out_dir);
  std::vector<Step> steps = walk_collection(paths, {.folders = o.recursive, .skip = o.out_dir});
  Pool pool;
  if (!o.out.empty()) {
    // One picture: of the one file named.
    if (steps.size() != 1 || steps[0].kind == Step::Kind::archive)
      throw Usage{"--out draws one file: give --out-dir for several, a folder or an archive"};
    Said said;
    if (steps[0].kind == Step::Kind::left_out) {
      left_out(steps[0].line, said);
    } else {
      draw_one(o, steps[0].source, o.out, pool, said);
    }
    std::cout << said.out.str() << std::flush;
    std::cerr << said.err.str();
    return said.tally.drawn == 1 ? 0 : 1;
  }

  // The steps are taken `jobs` at a time, the largest first; what each gave rise to is said as soon as
  // every step given before it has been said, by whichever thread ends the last of them.
  const std::size_t jobs = o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : pool.threads();
  const std::size_t count = steps.size();
  std::vector<Said> said(count);
  std::vector<char> done(count, 0);
  std::mutex saying;
  std::size_t next_said = 0;
  Tally tally;
  std::vector<IndexEntry> entries;
  const std::vector<std::size_t> order = largest_first(steps);
  pool.run(count, jobs, [&](std::size_t k) {
    const std::size_t i = order[k];
    const Step& s = steps[i];
    if (s.kind == Step::Kind::left_out) {
      left_out(s.line, said[i]);
    } else if (s.kind == Step::Kind::archive) {
      draw_archive(o, s.source, pool, jobs, said[i]);
    } else {
      draw_one(o, s.source, o.out_dir / s.source.picture, pool, said[i]);
    }
    const std::lock_guard lock(saying);
    done[i] = 1;
    for (; next_said < count && done[next_said]; ++next_said) {
      Said& n = said[next_said];
      std::cout << n.out.str() << std::flush;
      std::cerr << n.err.str();
      tally += n.tally;
      for (IndexEntry& e : n.entries) entries.push_back(std::move(e));
      n = Said{};  // its words said, its memory given back
    }
  });
  if (o.index) write_index_page(o.out_dir, entries);
  say_summary(tally, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  return tally.drawn == tally.total() ? 0 : 1;
}

}  // namespace render_tool
