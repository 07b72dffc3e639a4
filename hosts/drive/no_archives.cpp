// The drive's archives for a program that opens none: the render tool, linked statically, which
// libarchive cannot be (the libraries it stands on, libxml2's ICU among them, come as shared ones only or
// would make the tool tens of megabytes). An archive named is left out with a line saying who opens it.
#include "hosts/drive/archive.h"

namespace hosts {

namespace {
bool left_out(const std::string& shown, DriveBudget& budget) {
  budget.lines.push_back(shown +
                         ": an archive, which this program does not open (the player does): left out");
  return false;
}
}  // namespace

bool read_archive_file(const std::filesystem::path&, const std::string& shown, DriveNode&,
                       DriveBudget& budget) {
  return left_out(shown, budget);
}

bool read_archive_bytes(std::span<const std::uint8_t>, const std::string& shown, DriveNode&,
                        DriveBudget& budget) {
  return left_out(shown, budget);
}

}  // namespace hosts
