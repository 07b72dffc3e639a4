#include "pc/speaker.h"

#include <algorithm>

namespace pc {

std::uint64_t timer_clocks_at(timing::Nanoseconds t) {
  // In two parts, so that no product overflows however long a run lasts.
  const std::uint64_t seconds = t / timing::second;
  const std::uint64_t rest = t % timing::second;
  return seconds * timer_clock_hz + rest * timer_clock_hz / timing::second;
}

// --- the channel ---------------------------------------------------------------------------------

void TimerChannel::write_mode(std::uint8_t value) {
  const auto access = static_cast<Access>((value >> 4) & 3);
  if (access == Access::latch) {
    // A second latch before the first is read keeps the first.
    if (!latched_) latched_ = count();
    return;
  }
  access_ = access;
  mode_ = static_cast<std::uint8_t>((value >> 1) & 7);
  if (mode_ > 5) mode_ = static_cast<std::uint8_t>(mode_ - 4);
  out_ = mode_ != 0;
  phase_ = Phase::waiting;
  has_count_ = false;
  count_written_ = false;
  write_high_next_ = false;
  read_high_next_ = false;
  latched_.reset();
}

void TimerChannel::write_count(std::uint8_t value) {
  switch (access_) {
    case Access::low:
      count_register_ = value;
      break;
    case Access::high:
      count_register_ = static_cast<std::uint16_t>(value << 8);
      break;
    case Access::low_then_high:
    case Access::latch:
      if (!write_high_next_) {
        count_low_ = value;
        write_high_next_ = true;
        // Mode 0 stops counting at the first byte, until the count is whole.
        if (mode_ == 0 && phase_ == Phase::counting) {
          phase_ = Phase::waiting;
          out_ = false;
        }
        return;
      }
      count_register_ = static_cast<std::uint16_t>(count_low_ | (value << 8));
      write_high_next_ = false;
      break;
  }
  start_count();
}

void TimerChannel::start_count() {
  const bool first = !has_count_;
  has_count_ = true;
  switch (mode_) {
    case 0:
    case 4:
      out_ = mode_ == 4;
      phase_ = Phase::counting;
      left_ = divisor();
      break;
    case 1:
    case 5:
      break;  // the count waits for the gate's rising edge
    default:
      // A wave under way takes the new count at its next reload; a first count starts it.
      if (first || phase_ == Phase::waiting) {
        start_wave();
      } else {
        count_written_ = true;
      }
      break;
  }
}

void TimerChannel::start_wave() {
  divisor_in_use_ = divisor();
  count_written_ = false;
  out_ = true;
  phase_ = Phase::counting;
  start_phase();
}

void TimerChannel::start_phase() {
  const std::uint32_t n = divisor_in_use_;
  if (mode_ == 2) {
    left_ = out_ ? n - 1 : 1;
  } else {
    left_ = out_ ? (n + 1) / 2 : n / 2;
  }
}

void TimerChannel::event() {
  switch (mode_) {
    case 0:
    case 1:
      out_ = true;
      phase_ = Phase::done;
      since_ = 0;
      return;
    case 4:
    case 5:
      // OUT low for the one clock after the count, then high for good.
      if (out_) {
        out_ = false;
        left_ = 1;
      } else {
        out_ = true;
        phase_ = Phase::done;
        since_ = 1;
      }
      return;
    default:
      out_ = !out_;
      // The count register is loaded again as OUT turns high (mode 2) or at each half-wave (mode 3).
      if (count_written_ && (mode_ == 3 || out_)) {
        divisor_in_use_ = divisor();
        count_written_ = false;
      }
      start_phase();
      return;
  }
}

void TimerChannel::set_gate(bool high) {
  if (high == gate_) return;
  gate_ = high;
  switch (mode_) {
    case 2:
    case 3:
      if (!high) {
        out_ = true;
      } else if (has_count_) {
        start_wave();
      }
      return;
    case 1:
    case 5:
      if (high && has_count_) {
        out_ = mode_ == 5;
        phase_ = Phase::counting;
        left_ = divisor();
      }
      return;
    default:
      return;  // modes 0 and 4 only pause while the gate is low
  }
}

std::optional<std::uint64_t> TimerChannel::clocks_to_change() const {
  if (phase_ != Phase::counting || !gate_counts()) return std::nullopt;
  // A count of 1 is one modes 2 and 3 cannot divide by: OUT stays high.
  if ((mode_ == 2 || mode_ == 3) && divisor_in_use_ == 1) return std::nullopt;
  return left_;
}

void TimerChannel::run(std::uint64_t clocks) {
  while (clocks > 0) {
    if (phase_ == Phase::done) {
      since_ += clocks;
      return;
    }
    if (!clocks_to_change()) return;
    if (clocks < left_) {
      left_ -= clocks;
      return;
    }
    clocks -= left_;
    left_ = 0;
    event();
    // At the start of a wave's period with no new count waiting, whole periods change nothing.
    if ((mode_ == 2 || mode_ == 3) && out_ && !count_written_) clocks %= divisor_in_use_;
  }
}

std::uint16_t TimerChannel::count() const {
  std::uint64_t element = count_register_;
  if (phase_ == Phase::done) {
    element = 65536 - since_ % 65536;
  } else if (phase_ == Phase::counting) {
    switch (mode_) {
      case 2:
        element = out_ ? left_ + 1 : 1;
        break;
      case 3:
        element = 2 * left_;  // the element counts down by two a clock
        break;
      case 4:
      case 5:
        element = out_ ? left_ : 0;
        break;
      default:
        element = left_;
        break;
    }
  }
  return static_cast<std::uint16_t>(element & 0xFFFF);
}

std::uint8_t TimerChannel::read_count() {
  const std::uint16_t value = latched_.value_or(count());
  std::uint8_t byte = 0;
  bool whole = true;  // the value has been read as the access mode reads it
  switch (access_) {
    case Access::low:
      byte = static_cast<std::uint8_t>(value & 0xFF);
      break;
    case Access::high:
      byte = static_cast<std::uint8_t>(value >> 8);
      break;
    case Access::low_then_high:
    case Access::latch:
      byte = static_cast<std::uint8_t>(read_high_next_ ? value >> 8 : value & 0xFF);
      read_high_next_ = !read_high_next_;
      whole = !read_high_next_;
      break;
  }
  if (whole) latched_.reset();
  return byte;
}

// --- the speaker -----------------------------------------------------------------------------------

Speaker::Speaker() {
  channel_.write_mode(0x36);
  channel_.write_count(0x33);
  channel_.write_count(0x05);
  record();
}

void Speaker::catch_up(timing::Nanoseconds now) {
  const std::uint64_t clocks = timer_clocks_at(now);
  if (clocks > clocks_) channel_.run(clocks - clocks_);
  clocks_ = std::max(clocks_, clocks);
}

void Speaker::record() {
  const Change change{clocks_, channel_, enabled_};
  if (!listened_) {
    changes_.assign(1, change);
  } else if (changes_.back().at == clocks_) {
    changes_.back() = change;
  } else {
    changes_.push_back(change);
  }
}

void Speaker::write(std::uint16_t port, std::uint8_t value, timing::Nanoseconds now) {
  catch_up(now);
  switch (port) {
    case port_timer_channel_2:
      channel_.write_count(value);
      break;
    case port_timer_mode:
      if ((value >> 6) == 2) channel_.write_mode(value & 0x3F);
      break;
    case port_system_control:
      control_ = value & 0x0F;
      channel_.set_gate((value & 1) != 0);
      enabled_ = (value & 2) != 0;
      break;
    default:
      return;
  }
  record();
}

std::uint8_t Speaker::read(std::uint16_t port, timing::Nanoseconds now) {
  catch_up(now);
  switch (port) {
    case port_timer_channel_2: {
      const std::uint8_t v = channel_.read_count();
      record();  // the byte flip-flop and the latch are the channel's state too
      return v;
    }
    case port_system_control: {
      const bool refresh = (clocks_ / 18) % 2 != 0;
      return static_cast<std::uint8_t>(control_ | (refresh ? 0x10 : 0) | (channel_.out() ? 0x20 : 0));
    }
    default:
      return 0xFF;  // nothing drives the bus
  }
}

void Speaker::listen(timing::Nanoseconds now) {
  catch_up(now);
  listened_ = true;
  changes_.assign(1, Change{clocks_, channel_, enabled_});
}

void Speaker::forget_before(std::uint64_t at) {
  auto kept = std::upper_bound(changes_.begin(), changes_.end(), at,
                               [](std::uint64_t t, const Change& c) { return t < c.at; });
  if (kept == changes_.begin()) return;
  Change& state = *std::prev(kept);
  state.channel.run(at - state.at);
  state.at = at;
  changes_.erase(changes_.begin(), std::prev(kept));
}

}  // namespace pc
