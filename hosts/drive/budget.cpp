#include "hosts/drive/budget.h"

namespace hosts {

bool DriveBudget::take_entry(const std::string& where) {
  if (entries < caps.entries) {
    ++entries;
    return true;
  }
  if (!full_said_) {
    lines.push_back(where + ": the drive is full at " + std::to_string(caps.entries) +
                    " entries: the rest left out");
    full_said_ = true;
  }
  return false;
}

}  // namespace hosts
