// The render tool as the build tree has it (linked statically) runs the player over archives as the
// installed one and the player do: it left them out with a line, so that the two tools differed.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(RenderTool, ThePlayerItRunsOpensArchives) {
  const fs::path dir = fs::temp_directory_path() / ("render_archive_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  ASSERT_EQ(archive_write_open_filename(a, (dir / "pack.zip").c_str()), ARCHIVE_OK);
  const std::string piece = "\x1b[1;33mIN THE ZIP\x1b[0m\r\n";
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "piece.ans");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_set_size(e, static_cast<la_int64_t>(piece.size()));
  archive_write_header(a, e);
  archive_write_data(a, piece.data(), piece.size());
  archive_entry_free(e);
  archive_write_close(a);
  archive_write_free(a);

  // Enter on the archive's only piece, then out of it and out of the list.
  const std::string command = std::string("'") + PRESENTER_RENDER +
                              "' --program play --keys '\\r\\e\\e' --out '" + (dir / "shots").string() +
                              "' '" + (dir / "pack.zip").string() + "' 2> '" + (dir / "said").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(fs::file_size(dir / "said"), 0u);
  EXPECT_TRUE(fs::exists(dir / "shots" / "000-wait.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "001-wait.png"));
  fs::remove_all(dir);
}

}  // namespace
