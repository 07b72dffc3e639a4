// The PC's speaker: channel 2 of the programmable interval timer and the system control port.
//
// The timer, as on the PC:
//   input clock 1,193,182 Hz (the 14.31818 MHz crystal divided by 12); each channel a 16-bit counter
//         that counts down once a clock, a count of 0 meaning 65536.
//   0x42 channel 2's counter: a count written, or the count read, a byte at a time as the access mode
//         says (low byte only, high byte only, or low then high, a flip-flop choosing the next byte).
//   0x43 write only, the mode register. Bits 7-6 the channel (0-2; 3 the read-back command, which only
//         the later timer has and the PC's programs did not need, taken as nothing here); bits 5-4 the
//         access (0: latch the count for reading, 1: low byte, 2: high byte, 3: low then high); bits 3-1
//         the mode (6 and 7 are 2 and 3); bit 0 binary or BCD counting (BCD is kept, counted as binary).
//         A mode written sets OUT to its idle level (low in mode 0, high in the others) and waits for a
//         count; a latch leaves the counting alone.
//   The modes, for a count N loaded on the clock after it is written:
//     0 OUT low, high once N clocks are counted, until the next count or mode.
//     1 a gate's rising edge (re)starts the count: OUT low for N clocks.
//     2 OUT low for one clock in every N: a rate of 1,193,182 / N.
//     3 a square wave: OUT high for N/2 clocks and low for N/2 ((N+1)/2 and (N-1)/2 for an odd N); a
//       count written while it runs takes over at the end of the half-wave.
//     4 OUT low for one clock once N are counted.
//     5 as 4, started by a gate's rising edge.
//   The gate: low stops the count in modes 0, 2, 3 and 4 and holds OUT high in 2 and 3; going high
//   starts 2 and 3 over from the count and triggers 1 and 5.
// Port 0x61, the system control port: bit 0 channel 2's gate, bit 1 the speaker's data enable, bits
//   2-3 kept as written. Read: those bits; bit 4 the memory refresh request, which turns over every 18
//   clocks (15 us), by which programs timed short waits; bit 5 channel 2's OUT; bits 6-7 no parity or
//   channel error, 0.
// The speaker is driven by OUT AND the data enable: a tone is a count in mode 3 with both bits on, and
// a program may also move the cone itself with bit 1 while OUT is held high.
//
// Channels 0 and 1 (the system clock and the memory refresh) are not the programs' to change here: a
// mode or a count for them is taken and has no effect.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/timing.h"

namespace pc {

inline constexpr std::uint16_t port_timer_channel_2 = 0x42;
inline constexpr std::uint16_t port_timer_mode = 0x43;
inline constexpr std::uint16_t port_system_control = 0x61;

inline constexpr std::uint64_t timer_clock_hz = 1'193'182;

// Clocks of the timer's input since the machine started, at a simulated time: the clock whose edge
// the time has passed.
std::uint64_t timer_clocks_at(timing::Nanoseconds t);

// One channel of the timer, counted in its input clocks.
class TimerChannel {
 public:
  enum class Access : std::uint8_t { latch = 0, low = 1, high = 2, low_then_high = 3 };

  // A mode register write for this channel (its bits 5-0).
  void write_mode(std::uint8_t value);
  void write_count(std::uint8_t value);
  std::uint8_t read_count();
  void set_gate(bool high);

  bool out() const { return out_; }
  std::uint8_t mode() const { return mode_; }
  // The count written, 65536 for 0: the frequency's divisor of the 1,193,182 Hz clock.
  std::uint32_t divisor() const { return count_register_ == 0 ? 65536u : count_register_; }
  Access access() const { return access_; }
  // The counting element as a read would see it now.
  std::uint16_t count() const;

  // Clocks until OUT next changes, with no write or gate change meanwhile; nothing if it never does.
  std::optional<std::uint64_t> clocks_to_change() const;
  // `clocks` of the input pass.
  void run(std::uint64_t clocks);

 private:
  enum class Phase : std::uint8_t {
    waiting,   // no count since the mode: nothing happens
    counting,  // the element counts down to the event `left_` clocks away
    done,      // the one-shot is over: the element wraps on, OUT stays as it is
  };
  void start_count();  // a new count written in full
  void start_wave();   // modes 2 and 3: the count register into the element, OUT high
  void start_phase();  // modes 2 and 3: the clocks until OUT next turns, from OUT and the count in use
  void event();        // the counted clocks have passed
  bool gate_counts() const { return gate_ || mode_ == 1 || mode_ == 5; }

  std::uint8_t mode_ = 0;
  Access access_ = Access::low_then_high;
  bool out_ = false;
  bool gate_ = false;
  Phase phase_ = Phase::waiting;
  std::uint16_t count_register_ = 0;
  std::uint32_t divisor_in_use_ = 65536;  // the count the running wave or pulse was loaded with
  bool has_count_ = false;                // a count was written since the mode
  bool count_written_ = false;            // a new count waits for the next half-wave (modes 2, 3)
  bool write_high_next_ = false;          // low then high: the next byte written is the high one
  bool read_high_next_ = false;
  std::uint64_t left_ = 0;      // clocks until the event the phase counts to
  std::uint64_t since_ = 0;     // clocks since the one-shot ended (the element wrapping on)
  std::uint8_t count_low_ = 0;  // the low byte of a count written in two
  std::optional<std::uint16_t> latched_;
};

class Speaker {
 public:
  // The state the speaker's level follows from a simulated time on.
  struct Change {
    std::uint64_t at = 0;  // timer clocks
    TimerChannel channel;
    bool enabled = false;  // port 0x61 bit 1
  };

  // As the BIOS leaves it after its start-up beep: channel 2 in mode 3 with the beep's count (896 Hz),
  // the gate and the data enable off, so OUT is high and bit 1 alone moves the cone.
  Speaker();

  void write(std::uint16_t port, std::uint8_t value, timing::Nanoseconds now);
  std::uint8_t read(std::uint16_t port, timing::Nanoseconds now);

  // Level now: OUT and the data enable.
  bool level() const { return channel_.out() && enabled_; }
  bool enabled() const { return enabled_; }
  const TimerChannel& channel() const { return channel_; }

  // Keeps every change from now on for a listener to take (SpeakerSamples); without one, the state is
  // all the speaker keeps.
  void listen(timing::Nanoseconds now);
  bool listened() const { return listened_; }
  // The changes not yet taken, the first the state at the last take.
  const std::vector<Change>& changes() const { return changes_; }
  // The changes before clock `at` are taken: the first kept is the state at `at`.
  void forget_before(std::uint64_t at);

 private:
  void catch_up(timing::Nanoseconds now);
  void record();

  TimerChannel channel_;
  bool enabled_ = false;
  std::uint8_t control_ = 0;  // port 0x61 bits 0-3 as written
  std::uint64_t clocks_ = 0;  // the channel's time
  bool listened_ = false;
  std::vector<Change> changes_;
};

}  // namespace pc
