// The PC's fonts as the player loads them into the character generator: what the VGA carries and the
// fonts art files name.
#pragma once

#include "pc/fonts.h"
