// The drive's caps and the archives it opens, as the web page's drive (web/drive.js) takes them: one
// JavaScript object made at build time from the drive's own definitions (hosts/drive/budget.h,
// archive_names.h), so that the page and the desktop hold one set of caps.
#include <cstdio>

#include "hosts/drive/archive_names.h"
#include "hosts/drive/budget.h"

int main() {
  const hosts::DriveCaps caps;
  std::printf("// Made by the build (tools/drive_caps) from the drive's caps: not to be edited.\n");
  std::printf("const drive_caps = {\n");
  std::printf("  entries: %zu,\n  depth: %zu,\n  member_bytes: %llu,\n  archive_bytes: %llu,\n", caps.entries,
              caps.depth, static_cast<unsigned long long>(caps.member_bytes),
              static_cast<unsigned long long>(caps.archive_bytes));
  std::printf("  archive_endings: [");
  const char* comma = "";
  for (const auto ending : hosts::archive_endings()) {
    std::printf("%s\"%.*s\"", comma, static_cast<int>(ending.size()), ending.data());
    comma = ", ";
  }
  std::printf("],\n};\n");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
