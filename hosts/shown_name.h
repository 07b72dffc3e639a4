// A name from outside (a host file's, an archive member's, one given on the command line) as a line on
// standard error or in a message may show it: printable characters as they are, everything a terminal
// would act on escaped as Python's repr writes it, so that a name can neither send a sequence to the
// terminal nor break its line into two.
//
//   - control bytes: \n, \r, \t, \e for their own, \xHH for the rest of C0 and DEL;
//   - bytes that are not UTF-8 (a bad lead or continuation byte, an overlong form, a cut-off character):
//     \xHH each;
//   - the C1 controls (U+0080-U+009F), the line and paragraph separators and the marks that reverse the
//     direction of text (U+202A-U+202E, U+2066-U+2069): \u{XXXX};
//   - a backslash doubled, so that what is shown reads back as one name.
#pragma once

#include <string>
#include <string_view>

namespace hosts {

std::string shown_name(std::string_view name);

}  // namespace hosts
