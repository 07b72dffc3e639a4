#include "art/text_stream.h"

namespace art {

std::unique_ptr<TextStream> open_text_stream(Format format, int width) {
  switch (format) {
    case Format::ansi:
      return open_ansi_stream(width);
    case Format::pcboard:
      return open_pcboard_stream(width);
    case Format::avatar:
      return open_avatar_stream(width);
    default:
      return nullptr;
  }
}

}  // namespace art
