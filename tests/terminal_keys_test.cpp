// The terminal's key decoding: what each key's sequences become in PC key codes, the lone-Escape
// timing with and without the kitty keyboard protocol, sequences split across reads, and the
// replies to the display's start-up queries.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/terminal/keys.h"

namespace {

using hosts::terminal::InputEvent;
using hosts::terminal::InputKind;
using hosts::terminal::Instant;
using hosts::terminal::KeyDecoder;

// Wraps a key that has a character code. describe() prints only that code, so the scan code
// plain_key() may set is not compared by these tests.
InputEvent k(std::uint8_t code) {
  return {InputKind::key, pc::plain_key(code), {}};
}
// Wraps a key known by its scan code alone. describe() recognises it by a character code of 0, so
// x(0x48) reads "ext:48" while k(0x48), the letter H, reads "key:48".
InputEvent x(std::uint8_t scan) {
  return {InputKind::key, pc::extended_key(scan), {}};
}
// Ctrl-C arrives as its own kind, not as a key with code 0x03; the key and value fields stay empty
// because describe() ignores them for this kind.
const InputEvent brk{InputKind::break_key, {}, {}};
// Builds the events that carry numbers instead of a key. It also serves toggle_sound, which has no
// values, so an empty list is a normal argument.
InputEvent reply(InputKind kind, std::vector<int> values) {
  return {kind, {}, std::move(values)};
}

// Turns events into one line of text, so two lists can be compared with string equality and a
// failure shows both in readable form. Order counts: k(0x1B) followed by x(0x48) gives "key:1b
// ext:48 ".
std::string describe(const std::vector<InputEvent>& events) {
  std::ostringstream s;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputKind::key:
        // A code of 0 marks an extended key, which is why Ctrl-@ is expected as x(0x03): a plain
        // key with code 0 would be printed here as an extended one.
        if (e.key.code == 0) {
          s << "ext:" << std::hex << int{e.key.scan} << std::dec << ' ';
        } else {
          // std::hex stays set on the stream, so it is switched back to decimal at once; otherwise
          // a later reply's values would come out in hexadecimal. The int conversion keeps the
          // code from being printed as a character.
          s << "key:" << std::hex << int{e.key.code} << std::dec << ' ';
        }
        break;
      case InputKind::break_key:
        s << "break ";
        break;
      default:
        // The kind is printed as its enumerator's number, so two replies with the same values but
        // different kinds still differ. An empty list prints as "{}", which keeps a refused SGR
        // report distinct from no event at all.
        s << "reply" << static_cast<int>(e.kind) << '{';
        for (const int v : e.values) s << v << ',';
        s << "} ";
    }
  }
  return s.str();
}

// One chunk of input with its arrival time; several in a row let a case cut a sequence at any
// byte.
struct Read {
  int at_ms = 0;
  std::string bytes;
};

struct Case {
  const char* name;
  std::vector<Read> reads;
  int expire_at_ms;  // when the host checks the clock after the last read; -1: it does not
  std::vector<InputEvent> expected;
  // Last and defaulted, so rows can leave it out and run without the kitty protocol.
  bool protocol = false;
};

// Times are plain numbers given by the test, with no real clock involved, so the 49 ms and 50 ms
// rows can check the exact edge of the wait.
Instant ms(int n) {
  return std::chrono::milliseconds(n);
}

// Plays one case through a fresh decoder, so nothing pending leaks from row to row. The protocol
// is set before the first byte because it decides how long a lone ESC waits.
std::vector<InputEvent> run(const Case& c) {
  KeyDecoder decoder;
  decoder.set_keyboard_protocol(c.protocol);
  std::vector<InputEvent> out;
  // Late bytes must settle what was pending even without expire(): with ESC at 0 ms and "[A" at 60
  // ms, feed() itself has to yield Escape before the two typed characters.
  for (const Read& r : c.reads) decoder.feed(r.bytes, ms(r.at_ms), out);
  if (c.expire_at_ms >= 0) decoder.expire(ms(c.expire_at_ms), out);
  return out;
}

TEST(TerminalKeys, TableOfCases) {
  // The modifier parameter is one plus a bit sum (Shift 1, Alt 2, Ctrl 4), so "1;5D" is Ctrl-Left
  // and "1;6D" is Ctrl-Shift-Left, both giving 0x73. Two spellings matter in the literals: a hex
  // escape takes every hex digit after it, so "\x1b" and "1" must be separate pieces, and a NUL
  // byte needs std::string(1, '\0') because a literal would end there.
  const std::vector<Case> cases = {
      // Keys as themselves and the PC's own codes.
      {"printable ASCII", {{0, "aZ~ 7"}}, -1, {k('a'), k('Z'), k('~'), k(' '), k('7')}},
      {"Enter, Tab, both Backspaces", {{0, "\r\t\x7f\x08"}}, -1, {k(0x0D), k(0x09), k(0x08), k(0x08)}},
      {"keypad Enter, application and kitty forms", {{0, "\x1bOM\x1b[57414u"}}, -1, {k(0x0D), k(0x0D)}},
      {"Ctrl-C is the break key", {{0, "\x03"}}, -1, {brk}},
      {"Ctrl-C in the kitty protocol", {{0, "\x1b[99;5u"}}, -1, {brk}, true},
      {"Ctrl-letter as its control code", {{0, "\x01\x1b[97;5u"}}, -1, {k(0x01), k(0x01)}},
      {"Ctrl-@ is an extended key, never a bare prefix", {{0, std::string(1, '\0')}}, -1, {x(0x03)}},
      {"code page 437 letters from UTF-8", {{0, "\xC3\xA9\xC2\xA3"}}, -1, {k(0x82), k(0x9C)}},
      {"a character the PC lacks is dropped", {{0, "\xE2\x82\xACq"}}, -1, {k('q')}},

      // Cursor and editing keys in each terminal's form.
      {"arrows CSI", {{0, "\x1b[A\x1b[B\x1b[D\x1b[C"}}, -1, {x(0x48), x(0x50), x(0x4B), x(0x4D)}},
      {"arrows SS3", {{0, "\x1bOA\x1bOB\x1bOD\x1bOC"}}, -1, {x(0x48), x(0x50), x(0x4B), x(0x4D)}},
      {"modified arrows as the plain key", {{0, "\x1b[1;2A\x1b[1;5B"}}, -1, {x(0x48), x(0x50)}},
      {"Ctrl with Left, Right, Home, End, PgUp, PgDn: the PC's own codes",
       {{0, "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~\x1b[1;6D"}},
       -1,
       {x(0x73), x(0x74), x(0x77), x(0x75), x(0x84), x(0x76), x(0x73)}},
      {"Home and End, every form",
       {{0, "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}},
       -1,
       {x(0x47), x(0x4F), x(0x47), x(0x4F), x(0x47), x(0x4F), x(0x47), x(0x4F)}},
      {"Insert Delete PageUp PageDown",
       {{0, "\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}},
       -1,
       {x(0x52), x(0x53), x(0x49), x(0x51)}},
      {"F1-F4 SS3, CSI and VT220",
       {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[11~\x1b[14~\x1b[1;2P"}},
       -1,
       {x(0x3B), x(0x3C), x(0x3D), x(0x3E), x(0x3B), x(0x3E), x(0x3B)}},
      {"F5-F12",
       {{0, "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"}},
       -1,
       {x(0x3F), x(0x40), x(0x41), x(0x42), x(0x43), x(0x44), x(0x85), x(0x86)}},
      {"Ctrl-F12: the display's sound key, F12 with Shift still F12",
       {{0, "\x1b[24;5~\x1b[24;2~"}},
       -1,
       {reply(InputKind::toggle_sound, {}), x(0x86)}},
      {"a cursor report is no F3", {{0, "\x1b[12;40R"}}, -1, {}},
      {"Alt with a letter or digit: the PC's Alt codes",
       {{0,
         "\x1bx\x1b"
         "1"}},
       -1,
       {x(0x2D), x(0x78)}},
      {"unknown sequences vanish, what follows stays", {{0, "\x1b[200~\x1b[?1004;1$ya"}}, -1, {k('a')}},
      {"a sequence broken by a control byte is dropped", {{0, "\x1b[1\x0d"}}, -1, {k(0x0D)}},

      // The lone Escape, by time.
      {"lone Escape: not yet at 49 ms", {{0, "\x1b"}}, 49, {}},
      {"lone Escape: the key at 50 ms", {{0, "\x1b"}}, 50, {k(0x1B)}},
      {"Escape pressed twice", {{0, "\x1b\x1b"}}, 50, {k(0x1B), k(0x1B)}},
      {"Escape with an arrow in the same read", {{0, "\x1b\x1b[A"}}, -1, {k(0x1B), x(0x48)}},
      {"arrow split after ESC", {{0, "\x1b"}, {10, "[A"}}, -1, {x(0x48)}},
      {"arrow split inside its parameters", {{0, "\x1b[1"}, {5, ";5"}, {9, "B"}}, -1, {x(0x50)}},
      {"the rest too late: Escape, then the bytes as typed",
       {{0, "\x1b"}, {60, "[A"}},
       -1,
       {k(0x1B), k('['), k('A')}},
      {"ESC [ left hanging is Alt-[", {{0, "\x1b["}}, 50, {k('[')}},
      {"the wait counts from the last byte", {{0, "\x1b["}, {40, "2"}}, 80, {}},

      // With the kitty keyboard protocol Escape is CSI 27 u, and a lone ESC waits longer.
      {"protocol: Escape key", {{0, "\x1b[27u"}}, -1, {k(0x1B)}, true},
      {"protocol: lone ESC still waiting at 50 ms", {{0, "\x1b"}}, 50, {}, true},
      {"protocol: sequence resumed at 200 ms", {{0, "\x1b"}, {200, "[27u"}}, -1, {k(0x1B)}, true},
      {"protocol: a bare ESC is the key after 500 ms", {{0, "\x1b"}}, 500, {k(0x1B)}, true},
      {"protocol: key release ignored", {{0, "\x1b[27;1:3u"}}, -1, {}, true},

      // Replies to the start-up queries.
      {"keyboard protocol flags", {{0, "\x1b[?1u"}}, -1, {reply(InputKind::keyboard_protocol, {1})}},
      {"device attributes", {{0, "\x1b[?62;4;22c"}}, -1, {reply(InputKind::device_attributes, {62, 4, 22})}},
      {"graphics OK", {{0, "\x1b_Gi=31;OK\x1b\\"}}, -1, {reply(InputKind::graphics_reply, {1})}},
      {"graphics refused",
       {{0, "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\"}},
       -1,
       {reply(InputKind::graphics_reply, {0})}},
      {"cell size", {{0, "\x1b[6;20;10t"}}, -1, {reply(InputKind::cell_size, {20, 10})}},
      {"a reply split across reads is no keys",
       {{0, "\x1b_Gi=31;O"}, {120, "K\x1b\\"}},
       -1,
       {reply(InputKind::graphics_reply, {1})}},
      {"a reply that never ends is dropped, not typed", {{0, "\x1b]11;rgb:0/0/0"}}, 500, {}},
      {"SGR setting kept in 24 bits, colon form",
       {{0, "\x1bP1$r0;48:2::1:2:3m\x1b\\"}},
       -1,
       {reply(InputKind::sgr_report, {0, 48, 2, -1, 1, 2, 3})}},
      {"SGR setting as a palette index",
       {{0, "\x1bP1$r48;5;16m\x1b\\"}},
       -1,
       {reply(InputKind::sgr_report, {48, 5, 16})}},
      {"SGR setting refused", {{0, "\x1bP0$r\x1b\\"}}, -1, {reply(InputKind::sgr_report, {})}},
      {"other DCS strings vanish", {{0, "\x1bP>|xterm(379)\x1b\\a"}}, -1, {k('a')}},
  };
  for (const Case& c : cases) {
    const auto got = run(c);
    EXPECT_EQ(describe(got), describe(c.expected)) << c.name;
  }
}

TEST(TerminalKeys, DeadlineIsTheEscapeWaitAfterTheLastByte) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  // With nothing pending there is no deadline, so a host has no reason to wake up.
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("\x1b", ms(100), out);
  EXPECT_EQ(decoder.deadline(), ms(100) + hosts::terminal::escape_wait);
  decoder.feed("[", ms(120), out);
  // Each byte of an unfinished sequence restarts the wait: the deadline moves on by 20 ms with the
  // "[", instead of staying counted from the ESC.
  EXPECT_EQ(decoder.deadline(), ms(120) + hosts::terminal::escape_wait);
  decoder.feed("A", ms(130), out);
  // The final byte completes the arrow, which clears the deadline and delivers the key without any
  // call to expire().
  EXPECT_FALSE(decoder.deadline());
  EXPECT_EQ(describe(out), describe({x(0x48)}));
}

// A string or control sequence that never ended was kept whole and scanned again at every read (2 MiB/s
// down to 0.3, 26 MB held after 9 MiB), and the keys after it were lost with it.
TEST(TerminalKeys, ASequenceThatDoesNotEndIsDroppedAsItComesAndTheKeysAfterItKept) {
  const std::string chunk(4096, 'x');
  const std::string digits(4096, '1');
  // The body is a pointer so rows share the two 4 KiB strings, which must outlive the table. Each
  // row sends 256 × 4096 bytes, 1 MiB, after its opening.
  struct Endless {
    const char* name;
    std::string opening;  // then 256 reads of 4 KiB of `body`
    const std::string* body;
    std::string after;  // in the read after them
    int expire_at_ms;   // -1: no wait
    std::vector<InputEvent> expected;
  };
  // The endings differ in what they consume: ST, BEL and the final "m" vanish with the sequence,
  // while the ESC of "\x1b[A" both ends the string and starts the arrow, which must survive.
  const Endless cases[] = {
      {"a DCS string ended by ST", "\x1bP", &chunk, "\x1b\\a", -1, {k('a')}},
      {"a DCS string ended by BEL",
       "\x1bP",
       &chunk,
       "\x07"
       "b",
       -1,
       {k('b')}},
      {"an arrow key ends a string", "\x1b_", &chunk, "\x1b[A", -1, {x(0x48)}},
      {"a control sequence of endless parameters", "\x1b[", &digits, "mc", -1, {k('c')}},
      {"a string silent for the long wait", "\x1b]", &chunk, "", 2000, {}},
  };
  for (const Endless& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.feed(c.opening, ms(0), out);
    for (int i = 0; i < 256; ++i) {
      decoder.feed(*c.body, ms(1), out);
      // Checked after every read, so a buffer that grows and is emptied only at the end still
      // fails. ASSERT leaves the test at the first excess rather than reporting it up to 256
      // times.
      ASSERT_LE(decoder.held(), KeyDecoder::longest_sequence + 2) << "after " << i + 1 << " reads";
    }
    // The silent row skips this read, leaving 1 ms as the time of the last byte, from which the
    // deadline below is counted.
    if (!c.after.empty()) decoder.feed(c.after, ms(2), out);
    if (c.expire_at_ms >= 0) {
      // The keyboard protocol is off here, yet an open string gets the longer wait, so a slow
      // reply is not cut short by the brief Escape wait.
      EXPECT_EQ(decoder.deadline(), ms(1) + hosts::terminal::protocol_escape_wait);
      decoder.expire(ms(c.expire_at_ms), out);
      EXPECT_FALSE(decoder.deadline()) << "abandoned, nothing more to wait for";
      // Proves that expiry also leaves the string state: were the decoder still inside the string,
      // "d" would be swallowed as content.
      decoder.feed("d", ms(c.expire_at_ms + 1), out);
      EXPECT_EQ(describe(out), describe({k('d')})) << "a key after the abandoned string is a key";
      continue;
    }
    EXPECT_EQ(describe(out), describe(c.expected));
    // Once the trailing key is delivered nothing may stay buffered, neither the dropped body nor
    // its terminator.
    EXPECT_EQ(decoder.held(), 0u);
  }
}

}  // namespace
