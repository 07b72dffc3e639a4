// Stand-in screens for builds without the advert's content records.
#include "advert/advert.h"

namespace advert {

const common::ScreenText screen_1 = "\x1b[40m\x1b[2J\x1b[1;33mBrimvale Software\x1b[0m\r\n$";
const common::ScreenText screen_2 = "\x1b[40m\x1b[2J\x1b[1;36mThanks for watching\x1b[0m\r\n$";

}  // namespace advert
