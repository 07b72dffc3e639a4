// The BIOS keyboard buffer and the DOS side of reading it.
//
// The BIOS keeps keystrokes in a ring of 16 words of which one always stays free, so 15 keys wait at most;
// a key arriving at a full buffer is dropped (the PC beeps). A keystroke is a character code and a scan
// code; an extended key (arrows, function keys) has character code 0. DOS hands an extended key to a
// program as two codes: 0x00 on one read, the scan code on the next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pc {

struct Keystroke {
  std::uint8_t code = 0;  // character code; 0 for an extended key
  std::uint8_t scan = 0;  // scan code, meaningful for extended keys
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

inline constexpr Keystroke plain_key(std::uint8_t code) {
  return {code, 0};
}
inline constexpr Keystroke extended_key(std::uint8_t scan) {
  return {0, scan};
}

class KeyboardBuffer {
 public:
  static constexpr std::size_t capacity = 15;

  // False when the buffer is full and the key was dropped.
  bool push(Keystroke key);
  bool empty() const { return count_ == 0 && !pending_scan_; }
  std::size_t size() const { return count_; }
  bool has_pending_scan() const { return pending_scan_.has_value(); }

  // One key code as DOS's console input returns it, or nothing when no code waits.
  std::optional<std::uint8_t> read_code();

 private:
  std::array<Keystroke, capacity> ring_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::optional<std::uint8_t> pending_scan_;  // second code of an extended key already taken
};

}  // namespace pc
