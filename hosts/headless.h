// The host with no screen: keys come from a byte source, one key code a byte (0x00 then a scan code
// for an extended key); nothing is shown and simulated time runs as fast as the machine can go.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace hosts {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next byte of key input, or nothing at its end.
  virtual std::optional<std::uint8_t> next() = 0;
};

// Keys from a file descriptor (standard input when it is not a terminal).
class FdKeySource final : public KeySource {
 public:
  explicit FdKeySource(int fd) : fd_(fd) {}
  std::optional<std::uint8_t> next() override;

 private:
  int fd_;
};

// Keys from a string of key codes, as tests and the render tool script them.
class BytesKeySource final : public KeySource {
 public:
  explicit BytesKeySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::uint8_t> next() override;

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

class HeadlessHost final : public pc::Host {
 public:
  using WaitObserver = std::function<void(pc::Machine&)>;

  explicit HeadlessHost(KeySource& keys) : keys_(keys) {}
  // Called each time the program blocks for a key, before the key is taken: the screen as a person
  // would see it at that moment.
  void on_wait(WaitObserver observer) { observer_ = std::move(observer); }

  void await_key(pc::Machine& machine) override;

 private:
  KeySource& keys_;
  WaitObserver observer_;
};

// Takes one key from `keys` into the keyboard buffer; false at the end of the input. An extended key
// cut off after its 0x00 counts as the end.
bool feed_one_key(KeySource& keys, pc::KeyboardBuffer& buffer);

}  // namespace hosts
