// The render tool as the build tree has it (linked statically) runs the player over archives as the
// installed one and the player do: it left them out with a line, so that the two tools differed.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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

namespace {

// A collection holds pictures and programs beside its art: they are left out with a line saying what
// they are, where their bytes were drawn as ANSI text.
TEST(RenderTool, FilesThatAreNotArtAreLeftOutOfACollection) {
  const fs::path dir = fs::temp_directory_path() / ("render_not_art_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pack");
  const auto write = [&](const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen((dir / "pack" / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write("piece.ans", "\x1b[1;36mART\x1b[0m\r\n");
  write("logo.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
  write("setup.exe", "MZ" + std::string(300, '\x01'));
  const std::string command = std::string("'") + PRESENTER_RENDER + "' -r '" + (dir / "pack").string() +
                              "' --out-dir '" + (dir / "out").string() + "' 2> '" + (dir / "said").string() +
                              "'";
  EXPECT_NE(std::system(command.c_str()), 0) << "not everything was drawn";
  std::FILE* f = std::fopen((dir / "said").c_str(), "rb");
  std::string said(4096, '\0');
  said.resize(std::fread(said.data(), 1, said.size(), f));
  std::fclose(f);
  EXPECT_NE(said.find("logo.png: a PNG picture, not art: left out"), std::string::npos) << said;
  EXPECT_NE(said.find("setup.exe: a DOS or Windows program, not art: left out"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(dir / "out" / "pack" / "piece.png") || fs::exists(dir / "out" / "piece.png"))
      << said;
  EXPECT_FALSE(fs::exists(dir / "out" / "pack" / "logo.png"));
  fs::remove_all(dir);
}

}  // namespace
