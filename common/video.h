// The VGA as the programs address it: its modes, the segments and layout of video memory (for poke and
// poke_block), the DAC's ports, the sequencer's and graphics controller's of the 16-colour modes and the
// text palette registers (for port_out and set_palette_register),
// and its retrace rate. The PC's own definitions, passed on: the programs reach the PC through common/.
#pragma once

#include "pc/dac.h"
#include "pc/planes.h"
#include "pc/timing.h"
#include "pc/video.h"
