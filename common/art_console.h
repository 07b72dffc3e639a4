// What the player draws an art file's text with, as the PC's console driver offers it: the console in
// art-file mode onto a canvas that grows downwards, its pen's colours, and the fonts SAUCE names. The
// PC's own definitions, passed on: the programs reach the PC through common/.
#pragma once

#include "pc/canvas.h"
#include "pc/console.h"
#include "pc/font_names.h"
#include "pc/rendition.h"
