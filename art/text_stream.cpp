#include "art/text_stream.h"

#include "art/formats.h"

namespace art {

std::unique_ptr<TextStream> open_text_stream(Format format, int width, AnsiRules rules) {
  if (format == Format::ansi) return open_ansi_stream_as(rules, width);
  const auto open = row_of(format).open_stream;
  return open ? open(width) : nullptr;
}

}  // namespace art
