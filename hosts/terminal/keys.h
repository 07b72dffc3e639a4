// What the terminal sends, decoded into the PC's key codes and into the replies to the display's
// start-up queries.
//
// Keys: the cursor and editing keys and F1-F12 in their xterm, VT220, rxvt and kitty forms become
// extended keys (0x00 then the scan code); Enter (also keypad Enter) 0x0D, Backspace 0x08, Tab 0x09,
// Escape 0x1B, printable ASCII itself, Alt with a letter or digit the PC's Alt scan code, a Unicode
// character that code page 437 has as its byte, each by the key table every display shares
// (hosts/key_table.h). Ctrl-C is the break key. Modifiers on cursor keys are dropped: the PC gives
// Shift-Up as Up.
//
// A lone ESC byte is the Escape key or the start of a sequence. Without the kitty keyboard protocol
// only time tells: the sequence's next byte comes within `escape_wait` or the ESC was the key. With
// the protocol the Escape key is CSI 27 u, so a lone ESC only ever starts a sequence; it is still
// taken as the key after `protocol_escape_wait`, in case the terminal sends it bare after all. A
// reply string (APC, DCS, OSC) cut off between reads always gets the longer wait, and is dropped,
// never typed, if it does not end.
//
// Time is passed in, never read, so that a table of cases can pin the timing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace hosts::terminal {

// A reading of a monotonic clock.
using Instant = std::chrono::nanoseconds;

inline constexpr std::chrono::milliseconds escape_wait{50};
inline constexpr std::chrono::milliseconds protocol_escape_wait{500};

enum class InputKind {
  key,                // `key` is a keystroke for the keyboard buffer
  break_key,          // Ctrl-C
  toggle_sound,       // Ctrl-F12, the display's own: the sound off and on again
  keyboard_protocol,  // the terminal answered the kitty keyboard protocol query (CSI ? flags u)
  device_attributes,  // the primary device attributes (CSI ? ... c); `values` are the attributes
  graphics_reply,     // a kitty graphics reply; `values` is {1} for OK, {0} for an error
  cell_size,          // CSI 6 ; height ; width t: `values` is {height, width} in pixels
  sgr_report,         // DCS Ps $ r ... m ST, the SGR setting as the terminal keeps it: `values` are its
                      // parameters in order (`;` or `:` between them), -1 where one is empty; none
                      // when the terminal refused the request
};

struct InputEvent {
  InputKind kind = InputKind::key;
  pc::Keystroke key;
  std::vector<int> values;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class KeyDecoder {
 public:
  // With the kitty keyboard protocol on, a lone ESC waits `protocol_escape_wait` rather than
  // `escape_wait`.
  void set_keyboard_protocol(bool on) { protocol_ = on; }
  bool keyboard_protocol() const { return protocol_; }

  // Decodes the bytes of one read made at `now`. A sequence cut off at the end waits for the next
  // read; one left waiting past its time is resolved first.
  void feed(std::string_view bytes, Instant now, std::vector<InputEvent>& out);
  // Resolves a cut-off sequence whose wait is over at `now`.
  void expire(Instant now, std::vector<InputEvent>& out);
  // When a cut-off sequence's wait ends, if one waits.
  std::optional<Instant> deadline() const;

  // The longest sequence kept while it is read: more than any reply or key a terminal sends. A longer
  // one (a string or a control sequence that does not end) is dropped as it comes, without keeping or
  // scanning it again, until it ends; an ESC that starts no ST ends a string too, so that a key pressed
  // after it is a key.
  static constexpr std::size_t longest_sequence = 4096;
  enum class Inside { nothing, string, control };

  // The bytes kept for a sequence not yet whole, for tests.
  std::size_t held() const { return pending_.size(); }

 private:
  void decode(bool forced, std::vector<InputEvent>& out);
  // Passes over the rest of a dropped sequence at the start of `s`; how many bytes it took.
  std::size_t pass_over(std::string_view s);
  std::chrono::nanoseconds wait() const;

  std::string pending_;
  Inside inside_ = Inside::nothing;
  Instant last_byte_{};
  bool protocol_ = false;
};

}  // namespace hosts::terminal
