#include "art/text_stream.h"

#include "art/formats.h"

namespace art {

std::unique_ptr<TextStream> open_text_stream(Format format, int width) {
  const auto open = row_of(format).open_stream;
  return open ? open(width) : nullptr;
}

}  // namespace art
