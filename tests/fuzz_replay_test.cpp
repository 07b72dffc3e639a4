#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "fuzz/checks.h"
#include "tools/content_compiler/readers.h"

namespace {

namespace fs = std::filesystem;

// Every seed and every input a fuzzer ever found, through the checks the fuzzers make: what once broke
// a door stays fixed.
TEST(FuzzReplay, SeedsAndFindingsPassTheFuzzersChecks) {
  const std::map<std::string, fuzz::Fault (*)(std::span<const std::uint8_t>)> checks = {
      // clang-format off
      {"console", fuzz::check_console},
      {"ansi_art", fuzz::check_ansi_art},
      {"keys", fuzz::check_keys},
      {"piece", fuzz::check_piece},
      {"menu", fuzz::check_menu},
      {"catalogue", fuzz::check_catalogue},
      {"picture", fuzz::check_picture},
      {"art_sauce", fuzz::check_art_sauce},
#include "fuzz/art_checks.inc"  // the art readers', one for each format with a fuzz target
      {"archive", fuzz::check_archive},
      {"dos_paths", fuzz::check_dos_paths},
      {"play_picture", fuzz::check_play_picture},
      // clang-format on
  };
  const fs::path root = fs::path(PRESENTER_SOURCE_DIR) / "fuzz";
  std::size_t replayed = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    if (!fs::exists(root / kind)) continue;
    for (const auto& target : fs::directory_iterator(root / kind)) {
      const auto check = checks.find(target.path().filename().string());
      ASSERT_NE(check, checks.end()) << target.path() << " is named for no fuzz target";
      for (const auto& input : fs::directory_iterator(target)) {
        const content::Bytes bytes = content::read_file(input.path());
        const fuzz::Fault fault = check->second(bytes);
        EXPECT_FALSE(fault) << input.path() << ": " << *fault;
        ++replayed;
      }
    }
  }
  EXPECT_GT(replayed, 10u);
}

}  // namespace
