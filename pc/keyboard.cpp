#include "pc/keyboard.h"

namespace pc {

bool KeyboardBuffer::push(Keystroke key) {
  if (count_ == capacity) return false;
  ring_[(head_ + count_) % capacity] = key;
  ++count_;
  return true;
}

std::optional<std::uint8_t> KeyboardBuffer::read_code() {
  if (pending_scan_) {
    const std::uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  if (count_ == 0) return std::nullopt;
  const Keystroke key = ring_[head_];
  head_ = (head_ + 1) % capacity;
  --count_;
  if (key.code == 0) pending_scan_ = key.scan;
  return key.code;
}

}  // namespace pc
