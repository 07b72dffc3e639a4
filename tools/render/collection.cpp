#include "tools/render/collection.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "hosts/drive/archive_names.h"
#include "hosts/drive/layout.h"
#include "hosts/shown_name.h"

namespace render_tool {

namespace fs = std::filesystem;

namespace {

Step left_out(const std::string& shown, const std::string& why) {
  return {Step::Kind::left_out, {}, hosts::shown_name(shown) + ": " + why};
}

Step host_step(const fs::path& path, const std::string& shown, const fs::path& folder) {
  Step s;
  s.kind = hosts::is_archive_name(path.filename().string()) ? Step::Kind::archive : Step::Kind::file;
  s.source.shown = shown;
  s.source.host = path;
  s.source.name = path.filename().string();
  s.source.folder = folder;
  std::error_code unknown;
  s.source.size = fs::file_size(path, unknown);
  if (unknown) s.source.size = 0;
  return s;
}

// A named folder's name in the tree: its own, or the real one of "." and "..", "ROOT" for "/".
std::string folder_name(const fs::path& path) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  std::string name = (ec ? path.lexically_normal() : real).filename().string();
  if (name.empty() || name == "." || name == "..") name = "ROOT";
  return name;
}

// A folder's files in the order of their names, folders walked as they come; links followed to files
// only, so that a link cannot lead the walk round in a loop.
void walk_folder(const fs::path& folder, const std::string& shown, const fs::path& tree, const Walk& walk,
                 std::vector<Step>& steps) {
  std::error_code ec;
  std::vector<fs::path> paths;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    paths.push_back(it->path());
  if (ec) return steps.push_back(left_out(shown, "unreadable folder: left out"));
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    const std::string name = path.filename().string();
    const std::string here = (fs::path(shown) / name).string();
    const auto status = fs::symlink_status(path, ec);
    if (ec) {
      steps.push_back(left_out(here, "unreadable: left out"));
    } else if (fs::is_directory(status)) {
      if (!walk.skip.empty() && fs::equivalent(path, walk.skip, ec)) continue;
      walk_folder(path, here, tree / name, walk, steps);
    } else if (fs::is_regular_file(status) || (fs::is_symlink(status) && fs::is_regular_file(path, ec))) {
      steps.push_back(host_step(path, here, tree));
    } else if (fs::is_symlink(status)) {
      steps.push_back(left_out(here, fs::is_directory(path, ec) ? "a link to a folder: not followed"
                                                                : "a link to no file: not followed"));
    } else {
      steps.push_back(left_out(here, "no file or folder: left out"));
    }
  }
}

}  // namespace

std::string picture_stem(const std::string& name, bool whole) {
  if (name == standard_input_name) return "stdin";
  return whole ? name : fs::path(name).stem().string();
}

std::vector<Step> walk_collection(const std::vector<fs::path>& paths, const Walk& walk) {
  std::vector<Step> steps;
  for (const fs::path& path : paths) {
    const std::string shown = path.string();
    if (path == standard_input_name) {
      Step s;
      s.source.shown = "standard input";
      s.source.name = standard_input_name;
      steps.push_back(std::move(s));
      continue;
    }
    std::error_code ec;
    const auto status = fs::status(path, ec);  // a link the user named is followed: they named it
    if (ec || !fs::exists(status)) {
      steps.push_back(left_out(shown, "no such file"));
    } else if (fs::is_directory(status)) {
      if (!walk.folders) {
        steps.push_back(left_out(shown, "a folder: -r draws the files in it"));
      } else {
        walk_folder(path, shown, folder_name(path), walk, steps);
      }
    } else if (fs::is_regular_file(status)) {
      steps.push_back(host_step(path, shown, {}));
    } else {
      steps.push_back(left_out(shown, "not a file"));
    }
  }
  name_pictures(steps);
  return steps;
}

std::vector<Step> open_archive(const Source& archive) {
  // The drive's caps but its entries: a collection's archive may hold more files than a DOS drive.
  hosts::DriveCaps caps;
  caps.entries = std::size_t{1} << 20;
  const fs::path named[] = {archive.host};
  const hosts::LaidOutDrive drive = hosts::lay_out_drive(named, caps);
  std::vector<Step> steps;
  for (const std::string& line : drive.lines) steps.push_back({Step::Kind::left_out, {}, line});
  const fs::path folder = archive.folder / archive.name;
  for (const auto& root : drive.drive->root().children) {
    for (const hosts::DriveFile& f : hosts::files_below(*root)) {
      Step s;
      s.source.shown = archive.shown + "/" + f.path;
      s.source.bytes = f.node->bytes;
      s.source.name = f.node->name;
      s.source.folder = (folder / f.path).parent_path();
      s.source.size = f.node->size;
      steps.push_back(std::move(s));
    }
  }
  name_pictures(steps);
  return steps;
}

void name_pictures(std::vector<Step>& steps) {
  // How many files of each folder would take each name without their endings.
  std::map<std::pair<fs::path, std::string>, int> stems;
  for (const Step& s : steps) {
    if (s.kind == Step::Kind::file) ++stems[{s.source.folder, picture_stem(s.source.name, false)}];
  }
  std::map<fs::path, std::string> taken;  // each picture and archive's folder, by whose it is
  for (Step& s : steps) {
    if (s.kind == Step::Kind::left_out) continue;
    fs::path& picture = s.source.picture;
    if (s.kind == Step::Kind::archive) {
      picture = s.source.folder / s.source.name;
    } else {
      const bool whole = stems[{s.source.folder, picture_stem(s.source.name, false)}] > 1;
      picture = s.source.folder / (picture_stem(s.source.name, whole) + ".png");
    }
    if (const auto [at, added] = taken.emplace(picture, s.source.shown); !added) {
      s = left_out(s.source.shown, "its picture " + hosts::shown_name(picture.string()) + " is " +
                                       hosts::shown_name(at->second) + "'s: left out");
    }
  }
}

std::vector<fs::path> paths_in(const std::string& list, bool nul_separated) {
  std::vector<fs::path> paths;
  const char end = nul_separated ? '\0' : '\n';
  for (std::size_t at = 0; at < list.size();) {
    std::size_t stop = list.find(end, at);
    if (stop == std::string::npos) stop = list.size();
    std::string path = list.substr(at, stop - at);
    if (!nul_separated && path.ends_with('\r')) path.pop_back();
    if (!path.empty()) paths.emplace_back(std::move(path));
    at = stop + 1;
  }
  return paths;
}

}  // namespace render_tool
