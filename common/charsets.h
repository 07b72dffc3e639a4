// The PC's code page 437 and UTF-8, for the names a program shows of files it is given. The PC's own
// definitions, passed on: the programs reach the PC through common/.
#pragma once

#include "pc/cp437.h"
#include "pc/utf8.h"
