// The package's own art files, read by the art readers as any other viewer would read them: the
// viewer's, the advert's and the gallery's, each with the SAUCE record of the artist who drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/readers.h"
#include "art/sauce.h"
#include "tools/content_compiler/readers.h"

namespace {

namespace fs = std::filesystem;

const fs::path content_dir = fs::path(PRESENTER_SOURCE_DIR) / "content";

std::string notes_of(const std::vector<std::string>& notes) {
  std::string s;
  for (const std::string& n : notes) s += "\n  " + n;
  return s;
}

bool is_date(const std::string& d) {
  return d.size() == 8 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         d.substr(4, 2) >= "01" && d.substr(4, 2) <= "12" && d.substr(6, 2) >= "01" && d.substr(6, 2) <= "31";
}

// The record a file carries, read strictly: one there, nothing repaired, every text field given.
art::Sauce record_of(const fs::path& path) {
  const content::Bytes file = content::read_file(path);
  const art::SauceRead read = art::read_sauce(file);
  EXPECT_TRUE(read.sauce) << path;
  if (!read.sauce) return {};
  EXPECT_TRUE(read.notes.empty()) << path << notes_of(read.notes);
  const art::Sauce& s = *read.sauce;
  EXPECT_FALSE(s.title.empty()) << path;
  EXPECT_EQ(s.group, "VKQ") << path;
  EXPECT_TRUE(is_date(s.date)) << path << ": " << s.date;
  EXPECT_EQ(s.file_size, read.data_end) << path;
  return s;
}

// The artists of the catalogue, by the headers ("--- ANSI art by Nightjar ---"), each piece's artist
// the one whose header stands above its entry.
std::vector<std::string> artists_of_pieces(std::vector<std::string>& artists) {
  std::ifstream in(content_dir / "viewer" / "catalogue.txt");
  std::vector<std::string> per_piece;
  std::string line, artist;
  const std::string mark = " ANSI art by ";
  while (std::getline(in, line)) {
    if (const auto at = line.find(mark); line.starts_with("-") && at != line.npos) {
      const auto from = at + mark.size();
      artist = line.substr(from, line.find(' ', from) - from);
      artists.push_back(artist);
    } else {
      per_piece.push_back(artist);
    }
  }
  return per_piece;
}

TEST(ContentArt, EveryScreenCarriesTheRecordOfTheArtistAboveItInTheCatalogue) {
  std::vector<std::string> artists;
  const std::vector<std::string> by = artists_of_pieces(artists);
  ASSERT_EQ(artists.size(), 6u);
  ASSERT_EQ(by.size(), 19u);

  std::vector<fs::path> pieces;
  for (const auto& e : fs::directory_iterator(content_dir / "viewer" / "pieces")) pieces.push_back(e);
  std::sort(pieces.begin(), pieces.end());
  ASSERT_EQ(pieces.size(), by.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const art::Sauce s = record_of(pieces[i]);
    EXPECT_EQ(s.author, by[i]) << pieces[i];
    EXPECT_TRUE(s.is_character(art::CharacterType::ansi)) << pieces[i];
    EXPECT_EQ(s.columns(), 80) << pieces[i];
    EXPECT_LE(s.rows().value_or(0), 25) << pieces[i];  // one screen, as the viewer shows it
  }

  // The menu by one of the artists, the advert's screens by the maker they advertise; as their formats say.
  const art::Sauce menu = record_of(content_dir / "viewer" / "menu.bin");
  EXPECT_EQ(menu.data_type, art::DataType::binary_text);
  EXPECT_EQ(menu.columns(), 80);
  for (const char* screen : {"screen1.ans", "screen2.ans"}) {
    const art::Sauce s = record_of(content_dir / "advert" / screen);
    EXPECT_FALSE(s.author.empty()) << screen;
    EXPECT_TRUE(s.is_character(art::CharacterType::ansi)) << screen;
  }
  EXPECT_TRUE(std::find(artists.begin(), artists.end(), menu.author) != artists.end()) << menu.author;
}

TEST(ContentArt, TheGalleryHoldsAPieceOfEachKindItShows) {
  struct Case {
    const char* file;
    art::Format format;
    int width, height;
    bool ice, own_font, own_palette;
    int cell_height;
    const char* author;
  };
  const Case cases[] = {
      {"beacon.ans", art::Format::ansi, 80, 50, false, false, false, 16, "Nightjar"},  // two screens
      {"guitar.ans", art::Format::ansi, 80, 50, false, false, false, 16, "Tidepool"},  // tall
      {"coast.bin", art::Format::bin, 160, 25, false, false, false, 16, "Nightjar"},   // two screens wide
      {"skyfair.ans", art::Format::ansi, 80, 25, true, false, false, 16, "Tidepool"},  // iCE colours
      {"rosewin.ans", art::Format::ansi, 80, 50, false, false, false, 8, "Sable"},     // the 8x8 font
      {"ringrise.xb", art::Format::xbin, 80, 25, true, true, true, 16, "Mosfet"},      // its own
      {"vkqtitle.ans", art::Format::ansi, 80, 25, false, false, false, 16, "Copperfox"},
      {"sailing.ans", art::Format::ansi, 80, 25, false, false, false, 16, "Quill"},
  };
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(content_dir / "gallery")) names.push_back(e.path().filename());
  EXPECT_EQ(names.size(), std::size(cases));
  for (const Case& c : cases) {
    const fs::path path = content_dir / "gallery" / c.file;
    const art::Piece p = art::read_piece(c.file, content::read_file(path));
    EXPECT_TRUE(p.notes.empty()) << c.file << notes_of(p.notes);
    EXPECT_EQ(p.format, c.format) << c.file;
    EXPECT_EQ(p.width, c.width) << c.file;
    EXPECT_EQ(p.height, c.height) << c.file;
    EXPECT_EQ(p.ice_colours, c.ice) << c.file;
    EXPECT_EQ(p.font.has_value(), c.own_font) << c.file;
    EXPECT_EQ(p.palette.has_value(), c.own_palette) << c.file;
    EXPECT_EQ(p.cell_height, c.cell_height) << c.file;
    EXPECT_EQ(p.aspect_ratio, art::AspectRatio::legacy) << c.file;
    const art::Sauce s = record_of(path);
    EXPECT_EQ(s.author, c.author) << c.file;
    if (c.format == art::Format::ansi) {
      EXPECT_EQ(s.rows(), c.height) << c.file;
    }
    // A piece in iCE colours shows bright backgrounds: bit 7 under glyphs that leave the background seen.
    if (c.ice) {
      EXPECT_TRUE(std::any_of(p.cells.begin(), p.cells.end(), [](const art::Cell& k) {
        return (k.attribute & 0x80) && k.glyph != ' ' && k.glyph != 0xDB;
      })) << c.file;
    }
  }
}

}  // namespace
