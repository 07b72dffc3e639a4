// The emulated PC: one object holding everything a program can see or change. State and rules only:
// it never sleeps, reads a terminal or draws a pixel; a Host does that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pc/character_generator.h"
#include "pc/console.h"
#include "pc/dac.h"
#include "pc/dos_files.h"
#include "pc/drive.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/planes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "pc/vesa.h"
#include "pc/video.h"

namespace pc {

class Machine {
 public:
  using StdoutSink = std::function<void(std::span<const std::uint8_t>)>;

  Machine();
  explicit Machine(Host* host) : Machine() { host_ = host; }

  void attach(Host* host) { host_ = host; }
  // With a sink, DOS standard output is redirected: printed bytes go there raw and the console
  // driver (so the screen) never sees them.
  void redirect_stdout(StdoutSink sink) { stdout_sink_ = std::move(sink); }
  bool stdout_redirected() const { return static_cast<bool>(stdout_sink_); }

  // --- clock -----------------------------------------------------------------------------------
  timing::Nanoseconds now() const { return now_; }
  std::uint64_t retraces() const { return retraces_; }
  // Moves simulated time on, telling the host of every retrace passed.
  void advance(timing::Nanoseconds dt);
  void busy_wait(std::uint32_t iterations) { advance(iterations * timing::busy_wait_iteration); }
  // A program's loop on input status register 1 (port 0x3DA) until bit 3 turns on: the clock moves on
  // to the start of the next vertical retrace, which the host is told of.
  void wait_retrace() { advance(next_retrace_ - now_); }

  // --- ports -----------------------------------------------------------------------------------
  // The DAC's (pc/dac.h), the sequencer's and graphics controller's (pc/planes.h, the sequencer's
  // clocking mode kept with the video), the CRT controller's maximum scan line (pc/video.h) and the
  // speaker's: the timer's channel 2 and the system control port (pc/speaker.h).
  void out(std::uint16_t port, std::uint8_t value);
  std::uint8_t in(std::uint16_t port);

  // --- video memory, as the program reaches it by segment --------------------------------------
  // 0xB800: text page 0 (4000 bytes); 0xA000: frame buffer (64000 bytes), or in the super VGA's mode the
  // 64 KiB of display memory its window shows (pc/vesa.h); any other segment: empty. In a planar mode
  // 0xA000 is no memory of bytes: stores and loads go through the planes' registers. A load from 0xC000
  // reads the video BIOS's ROM.
  std::span<std::uint8_t> memory(std::uint16_t segment);
  // One store by the program into video memory; out-of-range offsets are ignored.
  void store(std::uint16_t segment, std::size_t offset, std::uint8_t value);
  // One load by the program from video memory: in a planar mode it fills the latches (pc/planes.h).
  std::uint8_t load(std::uint16_t segment, std::size_t offset);
  void store_block(std::uint16_t segment, std::size_t offset, std::span<const std::uint8_t> bytes);

  // --- video BIOS (int 10h) --------------------------------------------------------------------
  void bios_set_mode(std::uint8_t mode);
  void bios_set_cursor_shape(std::uint16_t shape);
  void bios_set_cursor_position(std::uint8_t row, std::uint8_t column);
  void bios_write_char_attr(std::uint8_t character, std::uint8_t attribute);
  void bios_set_dac_block(std::size_t first, std::span<const std::uint8_t> rgb);
  // int 10h AX=1000h: one palette register (index 0-15; 0x11 the overscan register) to `value`, six
  // bits of a DAC index.
  void bios_set_palette_register(std::uint8_t index, std::uint8_t value);
  // int 10h AX=1002h: the 16 palette registers and the overscan register, 17 bytes.
  void bios_set_palette_registers(std::span<const std::uint8_t, 17> values);
  // int 10h AX=1007h: a palette register as set.
  std::uint8_t bios_palette_register(std::uint8_t index) const;
  // int 10h AX=1003h: attribute bit 7 as blink (true, the mode set's default) or as a bright
  // background (false).
  void bios_set_blink(bool blink);
  // int 10h AX=1100h (AX=1110h with `activate`): `glyphs`, `height` bytes each, into character map `map`
  // from glyph `first` on. Activated, the text mode's characters become `height` rows high and its rows
  // follow (400 scan lines over the height: 50 for 8, 28 for 14), the cursor set for the new height; the
  // text stays where it is in memory.
  void bios_load_font(std::span<const std::uint8_t> glyphs, std::uint8_t height, std::uint16_t first,
                      std::uint8_t map, bool activate);
  // int 10h AX=1101h/1111h (8x14), 1102h/1112h (8x8), 1104h/1114h (8x16): a font of the ROM into `map`.
  void bios_load_rom_font(std::uint8_t height, std::uint8_t map, bool activate);
  // int 10h AX=1103h: the character map select register (pc/character_generator.h).
  void bios_select_character_maps(std::uint8_t specifier);

  // --- the video BIOS's extension (int 10h AH=4Fh, pc/vesa.h): each returns its status, AX -----
  std::uint16_t vbe_controller_info(std::span<std::uint8_t, vbe::info_bytes> block);                // 4F00h
  std::uint16_t vbe_mode_info(std::uint16_t mode, std::span<std::uint8_t, vbe::info_bytes> block);  // 4F01h
  std::uint16_t vbe_set_mode(std::uint16_t mode);                                                   // 4F02h
  std::uint16_t vbe_current_mode(std::uint16_t& mode);                                              // 4F03h
  // 4F05h, BH=00h and BH=01h.
  std::uint16_t vbe_set_window(std::uint8_t window, std::uint16_t position);
  std::uint16_t vbe_window(std::uint8_t window, std::uint16_t& position);

  // --- DOS (int 21h) ---------------------------------------------------------------------------
  void dos_print(std::span<const std::uint8_t> bytes);
  std::uint8_t dos_read_key();
  // int 21h AH=0Bh: whether a key code waits (0xFF in AL), taking none. The host puts keys into the
  // buffer at the retraces it is told of, so a program that polls between retraces sees them there.
  bool dos_key_ready();
  // The command tail in the program's segment prefix (at 80h): what its command line gave after the
  // program's name, at most 126 bytes, set by the host before the program starts.
  void set_command_tail(std::string tail);
  const std::string& command_tail() const { return command_tail_; }
  [[noreturn]] void dos_terminate(std::uint8_t code);
  // The file services of pc/dos_files.h over the mounted drive, each costing simulated time.
  void mount(std::shared_ptr<const Drive> drive) { files_.mount(std::move(drive)); }
  DosResult<std::uint16_t> dos_open(std::string_view path, std::uint8_t mode);
  DosError dos_close(std::uint16_t handle);
  DosResult<std::uint16_t> dos_read(std::uint16_t handle, std::span<std::uint8_t> into);
  DosResult<std::uint32_t> dos_seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin);
  DosError dos_find_first(std::string_view pattern, std::uint8_t attributes, FindArea& area);
  DosError dos_find_next(FindArea& area);

  // --- state, for hosts and tests --------------------------------------------------------------
  const Video& video() const { return video_; }
  Video& video() { return video_; }
  const Dac& dac() const { return dac_; }
  Dac& dac() { return dac_; }
  KeyboardBuffer& keyboard() { return keyboard_; }
  const Planes& planes() const { return planes_; }
  const vbe::Memory& super_memory() const { return super_memory_; }
  const Speaker& speaker() const { return speaker_; }
  Speaker& speaker() { return speaker_; }
  const DosFiles& files() const { return files_; }
  const Console& console() const { return console_; }
  // The DAC colour an attribute colour (0-15) shows in text mode.
  Rgb6 text_colour(std::uint8_t attribute_colour) const {
    return dac_.entry(video_.palette_registers[attribute_colour & 0x0F]);
  }
  // The font the text mode shows now: the character generator's maps at the characters' height.
  Font text_font() const { return characters_.shown(video_.font_height); }

  // Blinking cells show their foreground in the first of every two blink periods, as on the VGA.
  bool blink_phase_on() const { return (retraces_ / character_blink_retraces) % 2 == 0; }
  // A visible cursor is drawn in the first of every two cursor periods.
  bool cursor_phase_on() const { return (retraces_ / cursor_blink_retraces) % 2 == 0; }

 private:
  void set_mode(std::uint8_t mode, bool clear);

  Host* host_ = nullptr;
  StdoutSink stdout_sink_;
  timing::Nanoseconds now_ = 0;
  timing::Nanoseconds next_retrace_ = timing::retrace_period;
  std::uint64_t retraces_ = 0;
  Video video_;
  std::uint8_t sequencer_index_ = 0;
  std::uint8_t crtc_index_ = 0;
  Dac dac_;
  Console console_;
  CharacterGenerator characters_;
  KeyboardBuffer keyboard_;
  Planes planes_;
  vbe::Memory super_memory_;
  Speaker speaker_;
  DosFiles files_;
  std::string command_tail_;
};

// The DAC contents the BIOS loads for each mode.
void load_text_mode_colours(Dac& dac);
void load_graphics_mode_colours(Dac& dac);
// The 16-colour modes' (0x10, 0x12): the EGA's 64 colours, as text mode has them.
void load_planar_mode_colours(Dac& dac);
// The DAC colour an attribute colour (0-15) shows after a mode 0x03 set: its palette register's default
// into the DAC the BIOS loads.
Rgb6 standard_text_colour(std::uint8_t attribute_colour);

}  // namespace pc
