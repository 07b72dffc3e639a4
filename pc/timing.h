// What things cost in simulated time. One place, so that the wipes, fades and console output pace
// the way they did on a VGA machine of the early nineties (a 386/486 with an ISA VGA card).
#pragma once

#include <cstdint>

namespace pc::timing {

using Nanoseconds = std::uint64_t;

inline constexpr Nanoseconds second = 1'000'000'000;

// The screen is retraced 70 times a second in both modes 0x03 and 0x13.
inline constexpr std::uint64_t retraces_a_second = 70;
inline constexpr Nanoseconds retrace_period = second / retraces_a_second;

// One iteration of an empty countdown loop (`loop` on a 386 at about 25 MHz): 8000 iterations are 8 ms,
// so a row wipe of 100 steps takes about a second.
inline constexpr Nanoseconds busy_wait_iteration = 1'000;

// One IN or OUT on the DAC ports. ISA cycles plus the card's wait states: a fade step (256 entries, eight
// accesses each) costs about 6 ms, so a fade with no pause takes close to 0.4 s, a visible moment.
inline constexpr Nanoseconds port_access = 3'000;

// One byte through DOS and the ANSI console driver, which were slow: a 4 KB piece takes about 0.08 s.
inline constexpr Nanoseconds console_byte = 20'000;

// One video BIOS call (int 10h): set cursor, write character, set mode and the like.
inline constexpr Nanoseconds bios_call = 5'000;

// One store into video memory by the program itself.
inline constexpr Nanoseconds video_store = 100;

// One DOS file call (open, close, seek, find first or next): the interrupt, DOS's walk of the path and
// a directory sector from the disk cache. A folder of 200 pieces is listed in about 20 ms.
inline constexpr Nanoseconds dos_file_call = 100'000;

// One byte read from a file: a hard disk of the time gave about a megabyte a second, so a 64 KB piece
// takes some 65 ms to load, a short pause but no wait.
inline constexpr Nanoseconds file_byte = 1'000;

// A mode set reprograms the CRTC and clears video memory.
inline constexpr Nanoseconds mode_set = 20'000'000;

}  // namespace pc::timing
