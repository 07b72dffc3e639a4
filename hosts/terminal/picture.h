// Mode 0x13 pictures for the terminal as images, drawn by libchafa: the frame buffer through the DAC as
// RGBA, then one sixel or kitty image (the block symbols are symbols.h's). Nothing here writes to the
// terminal.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/terminal/cells.h"
#include "pc/dac.h"
#include "pc/video.h"

namespace hosts::terminal {

// 320x200 RGBA, each pixel the DAC colour of its palette index.
void picture_rgba(const pc::Video& video, const pc::Dac& dac, std::vector<std::uint8_t>& out);

class PictureRenderer {
 public:
  PictureRenderer();
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // The picture as one image covering `area` from the cursor, which it leaves where it was (kitty)
  // or below the image (sixels).
  std::string image(std::span<const std::uint8_t> rgba, PictureArea area, ImageForm form, int cell_width,
                    int cell_height);

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace hosts::terminal
