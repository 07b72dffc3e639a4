// The pictures of a build without their decoders (the web page's, whose libraries are the browser's):
// each is said to be a picture, which the desktop player shows.
#include "play/pictures.h"

namespace play {

DecodedPicture decode_picture(std::span<const std::uint8_t>, PictureFormat format) {
  throw PictureError(std::string("a ") + std::string(name_of(format)) +
                     " picture, which the desktop player shows");
}

ScreenPicture fit_to_screen(const DecodedPicture&) {
  return {};
}

}  // namespace play
