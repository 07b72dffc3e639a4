// What the terminal host decides from the environment, terminfo and the terminal's answers: the colour
// form, the queries it may send, whether the alternate screen may be missing, the image form.
#include <gtest/gtest.h>

#include "hosts/terminal/caps.h"

namespace {

using hosts::terminal::ColourForm;
using hosts::terminal::Front;
using hosts::terminal::InputEvent;
using hosts::terminal::InputKind;

using Vars = std::vector<std::pair<const char*, const char*>>;

// Works like getenv over a fixed list: a name that is not listed gives nullptr, while one listed
// with "" gives an empty string, so a case can tell an unset COLORTERM from an empty one. The
// lambda keeps its own copy of the list, so it outlives the argument.
hosts::terminal::Environment environment(const Vars& vars) {
  return [vars](const char* name) -> const char* {
    for (const auto& [n, v] : vars) {
      // Wrapping one side in a string_view compares the characters; two bare const char* would
      // compare addresses.
      if (std::string_view(n) == name) return v;
    }
    return nullptr;
  };
}

// Labels a failure with its case: TERM and STY come out as "TERM=screen STY=1234.pts-0.host ", and
// a case with no variables as nothing.
std::string shown(const Vars& vars) {
  std::string s;
  for (const auto& [n, v] : vars) s += std::string(n) + "=" + v + " ";
  return s;
}

// Text instead of the enumerator lets a failed comparison print "256" against "24-bit".
const char* name(ColourForm f) {
  switch (f) {
    case ColourForm::direct:
      return "24-bit";
    case ColourForm::indexed:
      return "256";
    case ColourForm::ansi16:
      return "16";
  }
  return "?";
}

TEST(TerminalCaps, ColourFormFromTermTerminfoRepliesAndInheritedVariables) {
  struct Case {
    Vars vars;
    // Three states: {} leaves the environment and terminfo to decide, true raises plain
    // xterm-256color to direct, and false holds it at indexed even with COLORTERM=truecolor.
    std::optional<bool> colour_kept;  // the terminal's answer to the SGR query, if it gave one
    ColourForm expected;
  };
  // Where a case sets both this and TMUX, only TERM differs between the two: screen-256color
  // expects indexed, tmux-256color expects direct.
  const char* const sty = "1234.pts-0.host";
  const char* const tmux = "/tmp/tmux-0/default,1,0";
  // A refusal falls back to what TERM itself offers, not to a fixed form: with XTERM_VERSION set
  // and the answer false, plain xterm expects 16 colours, not 256.
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}}, {}, ColourForm::indexed},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", ""}}, {}, ColourForm::indexed},
      {{{"TERM", "xterm-256color"}}, true, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, false, ColourForm::indexed},
      {{{"TERM", "xterm"}}, {}, ColourForm::ansi16},
      {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, false, ColourForm::ansi16},
      {{{"TERM", "xterm-kitty"}}, {}, ColourForm::direct},
      {{{"TERM", "foot"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-direct"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "3405"}}, {}, ColourForm::indexed},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "230401"}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"WEZTERM_PANE", "0"}}, {}, ColourForm::direct},
      // GNU screen: its TERM says what it passes on; what it inherited and any answer do not count.
      {{{"TERM", "screen"}, {"STY", sty}}, {}, ColourForm::ansi16},
      {{{"TERM", "screen"}, {"STY", sty}, {"COLORTERM", "truecolor"}, {"XTERM_VERSION", "XTerm(379)"}},
       {},
       ColourForm::ansi16},
      {{{"TERM", "screen-256color"}, {"STY", sty}, {"COLORTERM", "truecolor"}}, true, ColourForm::indexed},
      // tmux takes 24-bit colour whatever its TERM says, and converts it for the terminal in front.
      {{{"TERM", "tmux-256color"}, {"TMUX", tmux}, {"TERM_PROGRAM", "tmux"}, {"COLORTERM", "truecolor"}},
       {},
       ColourForm::direct},
      {{{"TERM", "tmux-256color"}, {"TMUX", tmux}}, false, ColourForm::direct},
      {{{"TERM", "tmux"}}, {}, ColourForm::direct},
      {{{"TERM", "tmux-direct"}, {"TMUX", tmux}}, {}, ColourForm::direct},
      {{{"TERM", "xterm-256color"}, {"TMUX", tmux}}, {}, ColourForm::direct},
      {{{"TERM", "screen-256color"}, {"TMUX", tmux}}, {}, ColourForm::direct},  // tmux's old default TERM
      // GNU screen inside tmux, and tmux inside GNU screen: the nearer decides.
      {{{"TERM", "screen-256color"}, {"TMUX", tmux}, {"STY", sty}}, {}, ColourForm::indexed},
      {{{"TERM", "tmux-256color"}, {"TMUX", tmux}, {"STY", sty}}, {}, ColourForm::direct},
      {{{"TERM", "screen-256color"}}, {}, ColourForm::indexed},  // over ssh from inside one
      // The console has its 16 colours.
      {{{"TERM", "linux"}}, {}, ColourForm::ansi16},
      {{{"TERM", "linux"}, {"COLORTERM", "truecolor"}}, {}, ColourForm::ansi16},
      // No entry: the name, else the 256-colour palette.
      {{}, {}, ColourForm::indexed},
      {{{"TERM", "no-such-terminal"}}, {}, ColourForm::indexed},
      {{{"TERM", "no-such-terminal-16color"}}, {}, ColourForm::ansi16},
      {{{"TERM", "no-such-terminal"}, {"COLORTERM", "truecolor"}}, {}, ColourForm::direct},
  };
  for (const Case& c : cases) {
    const auto env = environment(c.vars);
    // Null for the case without variables, so the lookup below gets an empty name in its place.
    const char* term = env("TERM");
    const auto got =
        hosts::terminal::colour_form(env, hosts::terminal::look_up_terminfo(term ? term : ""), c.colour_kept);
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The message
    // tells a refusal from no answer, which prints nothing.
    EXPECT_STREQ(name(got), name(c.expected))
        << shown(c.vars) << (c.colour_kept ? (*c.colour_kept ? "answer: kept" : "answer: not kept") : "");
  }
}

TEST(TerminalCaps, QueriesOnlyWhereTheTerminalInFrontParsesThem) {
  struct Case {
    Vars vars;
    Front front;
  };
  // The same TERM appears as emulator and as multiplexer: TMUX or STY overrides it. The name alone
  // is also enough, as with tmux-256color where TMUX is unset.
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}}, Front::emulator},
      {{{"TERM", "xterm-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, Front::multiplexer},
      {{{"TERM", "screen.xterm-256color"}}, Front::multiplexer},
      {{{"TERM", "xterm"}, {"STY", "1.pts-0.host"}}, Front::multiplexer},
      {{{"TERM", "tmux-256color"}}, Front::multiplexer},
      {{{"TERM", "linux"}}, Front::console},
  };
  for (const Case& c : cases) {
    const Front front = hosts::terminal::front_of(environment(c.vars));
    EXPECT_EQ(front, c.front) << shown(c.vars);
    const std::string queries = hosts::terminal::capability_queries(front);
    EXPECT_TRUE(queries.ends_with("\x1b[c")) << shown(c.vars) << "the device attributes close the round";
    // ESC _ opens an APC string and ESC P a DCS string, the two forms looked for here.
    const bool strings =
        queries.find("\x1b_") != std::string::npos || queries.find("\x1bP") != std::string::npos;
    // An equality, so it checks both ways: an emulator must be sent at least one such string, a
    // multiplexer or the console none.
    EXPECT_EQ(strings, front == Front::emulator) << shown(c.vars);
  }
}

TEST(TerminalCaps, AlternateScreenUncertainInMultiplexersAndTypesWithoutOne) {
  using hosts::terminal::alternate_screen_uncertain;
  using hosts::terminal::look_up_terminfo;
  EXPECT_FALSE(alternate_screen_uncertain(Front::emulator, look_up_terminfo("xterm-256color")));
  // A name without an entry is not taken as a sign that the alternate screen is missing.
  EXPECT_FALSE(alternate_screen_uncertain(Front::emulator, look_up_terminfo("no-such-terminal")));
  EXPECT_TRUE(alternate_screen_uncertain(Front::multiplexer, look_up_terminfo("screen")));
  EXPECT_TRUE(alternate_screen_uncertain(Front::multiplexer, look_up_terminfo("tmux-256color")));
  EXPECT_TRUE(alternate_screen_uncertain(Front::console, look_up_terminfo("linux")));
}

// The middle field, left empty here, is where a key event carries its key.
InputEvent reply(InputKind kind, std::vector<int> values) {
  return {kind, {}, std::move(values)};
}

TEST(TerminalCaps, RepliesTakenIn) {
  using hosts::terminal::ImageForm;
  // One object collects the replies through the whole test, so the order of steps matters: each
  // image form expected below rests on the replies already noted.
  hosts::terminal::Replies r;
  // The last two numbers are the cell's size in pixels, and zeros mean it is not known.
  const hosts::terminal::Geometry no_pixels{80, 25, 0, 0};
  const hosts::terminal::Geometry pixels{80, 25, 9, 18};
  // The first value is the class. No 4 follows it, so the form stays symbols although the cell
  // size is known.
  EXPECT_TRUE(note_reply(reply(InputKind::device_attributes, {62, 22}), r));
  EXPECT_EQ(image_form(r, pixels), ImageForm::symbols);
  // The class 64 must not read as sixels; the 4 after it does.
  EXPECT_TRUE(note_reply(reply(InputKind::device_attributes, {64, 4}), r));
  EXPECT_EQ(image_form(r, no_pixels), ImageForm::symbols) << "sixels need the cell size";
  EXPECT_EQ(image_form(r, pixels), ImageForm::sixels);
  // The reply gives height before width, the reverse of Geometry. It supplies the size that
  // no_pixels lacks, so the same geometry now gives sixels.
  EXPECT_TRUE(note_reply(reply(InputKind::cell_size, {18, 9}), r));
  EXPECT_EQ(image_form(r, no_pixels), ImageForm::sixels);
  // Kitty graphics win over the sixels already noted.
  EXPECT_TRUE(note_reply(reply(InputKind::graphics_reply, {1}), r));
  EXPECT_EQ(image_form(r, no_pixels), ImageForm::kitty);
  // A key is no reply, and the false result tells the caller so.
  EXPECT_FALSE(note_reply({InputKind::key, pc::plain_key('a'), {}}, r));

  // On an optional this asks whether a value is present, not whether it is false; the replies so
  // far must have left it unset.
  EXPECT_FALSE(r.colour_kept);
  EXPECT_TRUE(note_reply(reply(InputKind::sgr_report, {}), r));
  EXPECT_FALSE(r.colour_kept) << "a refusal says nothing";
  // 48;5;16 is a background given as a palette index, so the terminal did not keep the 24-bit
  // colour.
  note_reply(reply(InputKind::sgr_report, {48, 5, 16}), r);
  // Compared with == because an empty optional would pass EXPECT_FALSE as well; this needs a
  // stored false.
  EXPECT_EQ(r.colour_kept, false);
  // 48;2 marks a direct colour, found here after a leading 0 and with -1 ahead of its three
  // components. The later report replaces the stored false.
  note_reply(reply(InputKind::sgr_report, {0, 48, 2, -1, 1, 2, 3}), r);
  EXPECT_EQ(r.colour_kept, true);
}

}  // namespace
