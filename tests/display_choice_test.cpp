// Which display a program gets: the terminal it was started on, else a window where there is a graphical
// display and the keys are not scripted, else none; ARTPACK_DISPLAY asks, and what cannot be had is
// refused with its reason.
#include <gtest/gtest.h>

#include "hosts/choose_display.h"

namespace {

using hosts::DisplayKind;

TEST(DisplayChoice, FollowsWhatSurroundsTheProcessAndWhatIsAsked) {
  struct Case {
    const char* asked;
    bool terminal, graphical, scripted;
    DisplayKind kind;
    const char* refusal;  // a part of the message, or "" for none
  };
  const std::vector<Case> cases = {
      {nullptr, true, true, false, DisplayKind::terminal, ""},
      {nullptr, true, false, true, DisplayKind::terminal, ""},
      {nullptr, false, true, false, DisplayKind::window, ""},
      {nullptr, false, true, true, DisplayKind::none, ""},  // piped keys in a desktop session: a script
      {nullptr, false, false, false, DisplayKind::none, ""},
      {"", false, true, false, DisplayKind::window, ""},
      {"window", true, true, true, DisplayKind::window, ""},
      {"window", true, false, false, DisplayKind::none, "no graphical display"},
      {"terminal", true, true, false, DisplayKind::terminal, ""},
      {"terminal", false, true, false, DisplayKind::none, "no terminal"},
      {"none", true, true, false, DisplayKind::none, ""},
      {"vga", true, true, false, DisplayKind::none, "ARTPACK_DISPLAY=vga: not a display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.asked ? c.asked : "(unset)") << " terminal=" << c.terminal
                                    << " graphical=" << c.graphical << " scripted=" << c.scripted);
    const auto choice = hosts::choose_display({c.asked, c.terminal, c.graphical, c.scripted});
    EXPECT_EQ(static_cast<int>(choice.kind), static_cast<int>(c.kind));
    if (*c.refusal == '\0') {
      EXPECT_EQ(choice.refusal, "");
    } else {
      EXPECT_NE(choice.refusal.find(c.refusal), std::string::npos) << choice.refusal;
      EXPECT_EQ(choice.refusal.find('\n'), std::string::npos) << "one line";
    }
  }
}

}  // namespace
