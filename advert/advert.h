// The advert: two screens joined by palette fades, then a credit.
#pragma once

#include "common/screen_text.h"

namespace advert {

// The two advertisement screens, each opening with ESC "[40m" ESC "[2J".
extern const common::ScreenText screen_1;
extern const common::ScreenText screen_2;
extern const common::ScreenText exit_text;

void program();  // the entry

}  // namespace advert
