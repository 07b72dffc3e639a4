#include "hosts/sound.h"

#include <string_view>

namespace hosts {

bool sound_wanted(bool turned_off, const char* environment) {
  if (turned_off) return false;
  if (environment == nullptr) return true;
  const std::string_view v = environment;
  return v != "off" && v != "0" && v != "no" && v != "none";
}

}  // namespace hosts
