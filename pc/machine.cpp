#include "pc/machine.h"

#include <algorithm>

#include "pc/fonts.h"

namespace pc {

namespace {
constexpr std::uint8_t break_code = 0x03;  // Ctrl-C read by DOS console input

// EGA-compatible colour for a 6-bit rgbRGB index: primaries give 2/3 of full scale, secondaries 1/3.
Rgb6 ega_colour(unsigned i) {
  const auto level = [i](unsigned primary_bit, unsigned secondary_bit) {
    return static_cast<std::uint8_t>(((i >> primary_bit) & 1) * 0x2A + ((i >> secondary_bit) & 1) * 0x15);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}
}  // namespace

void load_text_mode_colours(Dac& dac) {
  for (unsigned i = 0; i < Dac::entries; ++i) dac.set_entry(i, i < 64 ? ega_colour(i) : Rgb6{});
}

Rgb6 standard_text_colour(std::uint8_t attribute_colour) {
  return ega_colour(standard_palette_registers[attribute_colour & 0x0F]);
}

void load_planar_mode_colours(Dac& dac) {
  load_text_mode_colours(dac);
}

void load_graphics_mode_colours(Dac& dac) {
  // The 16 CGA colours first, then a grey ramp; programs in mode 0x13 load their own palettes.
  static constexpr std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (unsigned i = 0; i < Dac::entries; ++i) {
    Rgb6 c{};
    if (i < 16) {
      c = standard_text_colour(static_cast<std::uint8_t>(i));
    } else if (i < 32) {
      c = {greys[i - 16], greys[i - 16], greys[i - 16]};
    }
    dac.set_entry(i, c);
  }
}

Machine::Machine() {
  planes_.reset();
  load_text_mode_colours(dac_);
  characters_.load(0, fonts::cp437_8x16);
  clear_text_page(video_, default_attribute);
}

void Machine::advance(timing::Nanoseconds dt) {
  now_ += dt;
  while (now_ >= next_retrace_) {
    next_retrace_ += timing::retrace_period;
    ++retraces_;
    if (host_) host_->retrace(*this);
  }
}

namespace {
bool speaker_port(std::uint16_t port) {
  return port == port_timer_channel_2 || port == port_timer_mode || port == port_system_control;
}
}  // namespace

void Machine::out(std::uint16_t port, std::uint8_t value) {
  if (speaker_port(port)) {
    speaker_.write(port, value, now_);
  } else if (port == port_crtc_index) {
    crtc_index_ = value;
  } else if (port == port_crtc_data) {
    if (crtc_index_ == crtc_maximum_scan_line && video_.text()) {
      video_.double_scan = (value & scan_doubling) != 0;
      video_.rows = static_cast<std::uint8_t>(video_.rows_shown());
    }
  } else if (planes_.owns_port(port)) {
    // The sequencer's registers: the planes' map mask and memory mode, and the text modes' clocking
    // (8 or 9 dots a cell), which the machine keeps with the video.
    if (port == port_sequencer_index) sequencer_index_ = value;
    if (port == port_sequencer_data && sequencer_index_ == sequencer_clocking_mode)
      video_.eight_dots = (value & clocking_8_dots) != 0;
    planes_.write_port(port, value);
  } else {
    dac_.write_port(port, value);
  }
  advance(timing::port_access);
}

std::uint8_t Machine::in(std::uint16_t port) {
  std::uint8_t v = 0;
  if (speaker_port(port)) {
    v = speaker_.read(port, now_);
  } else if (port == port_crtc_index) {
    v = crtc_index_;
  } else if (port == port_crtc_data) {
    v = crtc_index_ == crtc_maximum_scan_line
            ? static_cast<std::uint8_t>((video_.double_scan ? scan_doubling : 0) | (video_.font_height - 1))
            : 0;
  } else if (port == port_sequencer_data && sequencer_index_ == sequencer_clocking_mode) {
    v = video_.eight_dots ? clocking_8_dots : 0;
  } else if (planes_.owns_port(port)) {
    v = planes_.read_port(port);
  } else {
    v = dac_.read_port(port);
  }
  advance(timing::port_access);
  return v;
}

std::span<std::uint8_t> Machine::memory(std::uint16_t segment) {
  if (segment == segment_text) return std::span(video_.text_page).first(video_.text_bytes());
  if (segment == segment_graphics && super_mode(video_.mode)) return super_memory_.window();
  if (segment == segment_graphics && !planar_mode(video_.mode)) return video_.frame_buffer;
  return {};
}

void Machine::store(std::uint16_t segment, std::size_t offset, std::uint8_t value) {
  if (segment == segment_graphics && planar_mode(video_.mode)) {
    planes_.store(offset, value);
    advance(timing::video_store);
    return;
  }
  const auto mem = memory(segment);
  if (offset < mem.size()) mem[offset] = value;
  advance(timing::video_store);
}

std::uint8_t Machine::load(std::uint16_t segment, std::size_t offset) {
  advance(timing::video_store);
  if (segment == segment_graphics && planar_mode(video_.mode)) return planes_.load(offset);
  if (segment == vbe::rom_segment) {
    const auto rom = vbe::rom();
    return offset < rom.size() ? rom[offset] : 0xFF;
  }
  const auto mem = memory(segment);
  return offset < mem.size() ? mem[offset] : 0xFF;
}

void Machine::store_block(std::uint16_t segment, std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (segment == segment_graphics && planar_mode(video_.mode)) {
    for (std::size_t i = 0; i < bytes.size(); ++i) planes_.store(offset + i, bytes[i]);
    advance(timing::video_store * bytes.size());
    return;
  }
  const auto mem = memory(segment);
  if (offset < mem.size()) {
    const std::size_t n = std::min(bytes.size(), mem.size() - offset);
    std::copy_n(bytes.begin(), n, mem.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  advance(timing::video_store * bytes.size());
}

void Machine::bios_set_mode(std::uint8_t mode) {
  set_mode(mode, true);
}

void Machine::set_mode(std::uint8_t mode, bool clear) {
  video_.mode = mode == mode_graphics || planar_mode(mode) || super_mode(mode) ? mode
                : mode <= mode_text_40                                         ? mode_text_40
                                                                               : mode_text;
  video_.columns = video_.mode == mode_text_40 ? 40 : text_columns;
  video_.eight_dots = false;
  video_.double_scan = false;
  video_.palette_registers = standard_palette_registers;
  video_.overscan = 0;
  video_.blink = true;
  video_.cursor = Cursor{};
  video_.rows = text_rows;
  video_.font_height = 16;
  characters_.load(0, fonts::cp437_8x16);
  characters_.select(0);
  if (video_.text()) {
    std::fill(video_.text_page.begin(), video_.text_page.end(), 0);
    clear_text_page(video_, default_attribute);
    load_text_mode_colours(dac_);
  } else if (planar_mode(video_.mode)) {
    // The palette registers as text mode has them, into the EGA's 64 colours: the 16 colours of the
    // EGA's own 640x350 mode, which the VGA's 640x480 keeps.
    planes_.reset();
    load_planar_mode_colours(dac_);
  } else if (super_mode(video_.mode)) {
    if (clear) super_memory_.clear();
    super_memory_.set_position(0);
    load_graphics_mode_colours(dac_);
  } else {
    video_.frame_buffer.fill(0);
    load_graphics_mode_colours(dac_);
  }
  console_.reset_parser();
  advance(timing::mode_set);
}

std::uint16_t Machine::vbe_controller_info(std::span<std::uint8_t, vbe::info_bytes> block) {
  vbe::fill_controller_info(block);
  advance(timing::bios_call);
  return vbe::status_done;
}

std::uint16_t Machine::vbe_mode_info(std::uint16_t mode, std::span<std::uint8_t, vbe::info_bytes> block) {
  advance(timing::bios_call);
  return vbe::fill_mode_info(mode, block) ? vbe::status_done : vbe::status_failed;
}

std::uint16_t Machine::vbe_set_mode(std::uint16_t mode) {
  const auto number = static_cast<std::uint16_t>(mode & ~vbe::keep_memory);
  if ((mode & vbe::linear_buffer) != 0) {
    advance(timing::bios_call);
    return vbe::status_failed;
  }
  if (number == vbe::mode_640x400) {
    set_mode(mode_super_graphics, (mode & vbe::keep_memory) == 0);
    return vbe::status_done;
  }
  // The VGA's own modes, as AH=00h sets them; any other number above them is not a mode this adapter has.
  if (number < vbe::mode_640x400) {
    set_mode(static_cast<std::uint8_t>(number), true);
    return vbe::status_done;
  }
  advance(timing::bios_call);
  return vbe::status_failed;
}

std::uint16_t Machine::vbe_current_mode(std::uint16_t& mode) {
  mode = super_mode(video_.mode) ? vbe::mode_640x400 : video_.mode;
  advance(timing::bios_call);
  return vbe::status_done;
}

std::uint16_t Machine::vbe_set_window(std::uint8_t window, std::uint16_t position) {
  advance(timing::bios_call);
  if (!super_mode(video_.mode)) return vbe::status_wrong_mode;
  return window == 0 && super_memory_.set_position(position) ? vbe::status_done : vbe::status_failed;
}

std::uint16_t Machine::vbe_window(std::uint8_t window, std::uint16_t& position) {
  advance(timing::bios_call);
  if (!super_mode(video_.mode)) return vbe::status_wrong_mode;
  if (window != 0) return vbe::status_failed;
  position = super_memory_.position();
  return vbe::status_done;
}

void Machine::bios_set_cursor_shape(std::uint16_t shape) {
  video_.cursor.shape = shape;
  advance(timing::bios_call);
}

void Machine::bios_set_cursor_position(std::uint8_t row, std::uint8_t column) {
  // The BIOS stores any position; one off the page simply shows no cursor and takes no writes.
  video_.cursor.row = row;
  video_.cursor.column = column;
  advance(timing::bios_call);
}

void Machine::bios_write_char_attr(std::uint8_t character, std::uint8_t attribute) {
  const Cursor& c = video_.cursor;
  if (c.row < video_.rows && c.column < video_.columns) {
    const std::size_t at = video_.cell_at(c.row, c.column);
    video_.text_page[at] = character;
    video_.text_page[at + 1] = attribute;
  }
  advance(timing::bios_call);
}

void Machine::bios_set_dac_block(std::size_t first, std::span<const std::uint8_t> rgb) {
  dac_.load_block(first, rgb);
  advance(timing::bios_call + rgb.size() / 3 * timing::port_access);
}

void Machine::bios_set_palette_register(std::uint8_t index, std::uint8_t value) {
  // Six bits reach the DAC's index; the VGA's colour select register supplies the top two, 0 here.
  if (index < video_.palette_registers.size()) video_.palette_registers[index] = value & 0x3F;
  if (index == overscan_register) video_.overscan = value;
  advance(timing::bios_call);
}

void Machine::bios_set_palette_registers(std::span<const std::uint8_t, 17> values) {
  for (std::size_t i = 0; i < video_.palette_registers.size(); ++i)
    video_.palette_registers[i] = values[i] & 0x3F;
  video_.overscan = values[16];
  advance(timing::bios_call);
}

std::uint8_t Machine::bios_palette_register(std::uint8_t index) const {
  if (index < video_.palette_registers.size()) return video_.palette_registers[index];
  return index == overscan_register ? video_.overscan : 0;
}

void Machine::bios_set_blink(bool blink) {
  video_.blink = blink;
  advance(timing::bios_call);
}

void Machine::bios_load_font(std::span<const std::uint8_t> glyphs, std::uint8_t height, std::uint16_t first,
                             std::uint8_t map, bool activate) {
  characters_.load(map & 7, first, glyphs, height);
  if (activate && height >= 1) {
    const int h = std::min<int>(height, max_font_height);
    video_.font_height = static_cast<std::uint8_t>(h);
    video_.rows = static_cast<std::uint8_t>(video_.rows_shown());
    // The underline cursor of the new height, as the BIOS sets it: its last two lines but one.
    video_.cursor.shape = h >= 16 ? standard_cursor_shape
                                  : static_cast<std::uint16_t>(std::max(0, h - 2) << 8 | std::max(0, h - 1));
  }
  advance(timing::bios_call + glyphs.size() * timing::video_store);
}

void Machine::bios_load_rom_font(std::uint8_t height, std::uint8_t map, bool activate) {
  const Font* font = fonts::find(437, height);
  if (font == nullptr) return;  // the ROM holds 8x8, 8x14 and 8x16
  bios_load_font({font->rows, font->bytes()}, static_cast<std::uint8_t>(font->height), 0, map, activate);
}

void Machine::bios_select_character_maps(std::uint8_t specifier) {
  characters_.select(specifier);
  advance(timing::bios_call);
}

void Machine::dos_print(std::span<const std::uint8_t> bytes) {
  if (stdout_sink_) {
    stdout_sink_(bytes);
    return;
  }
  // Keep the cursor on the page before the driver takes over (a BIOS call may have put it off).
  Cursor& c = video_.cursor;
  c.row = std::min<std::uint8_t>(c.row, static_cast<std::uint8_t>(video_.rows - 1));
  c.column = std::min<std::uint8_t>(c.column, static_cast<std::uint8_t>(video_.columns - 1));
  // Console output in chunks, so that time passes (and the host sees retraces) while a long text draws.
  constexpr std::size_t chunk = 64;
  for (std::size_t i = 0; i < bytes.size(); i += chunk) {
    const auto part = bytes.subspan(i, std::min(chunk, bytes.size() - i));
    const int bells = console_.write(part, video_);
    for (int b = 0; b < bells; ++b) {
      if (host_) host_->bell(*this);
    }
    advance(part.size() * timing::console_byte);
  }
}

std::uint8_t Machine::dos_read_key() {
  for (;;) {
    const bool second_of_extended = keyboard_.has_pending_scan();
    if (const auto code = keyboard_.read_code()) {
      if (*code == break_code && !second_of_extended) throw ProgramEnd{break_status};
      return *code;
    }
    if (!host_) throw ProgramEnd{end_of_input_status};
    host_->await_key(*this);
    // A host that had no key to give has no more to come: never spin here.
    if (keyboard_.empty()) throw ProgramEnd{end_of_input_status};
  }
}

void Machine::dos_terminate(std::uint8_t code) {
  throw ProgramEnd{code};
}

bool Machine::dos_key_ready() {
  advance(timing::bios_call);
  return !keyboard_.empty();
}

void Machine::set_command_tail(std::string tail) {
  constexpr std::size_t longest_tail = 126;  // the prefix's 128 bytes less the count and the CR
  if (tail.size() > longest_tail) tail.resize(longest_tail);
  command_tail_ = std::move(tail);
}

DosResult<std::uint16_t> Machine::dos_open(std::string_view path, std::uint8_t mode) {
  advance(timing::dos_file_call);
  return files_.open(path, mode);
}
DosError Machine::dos_close(std::uint16_t handle) {
  advance(timing::dos_file_call);
  return files_.close(handle);
}
DosResult<std::uint16_t> Machine::dos_read(std::uint16_t handle, std::span<std::uint8_t> into) {
  const auto result = files_.read(handle, into);
  advance(timing::dos_file_call + result.value * timing::file_byte);
  return result;
}
DosResult<std::uint32_t> Machine::dos_seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin) {
  advance(timing::dos_file_call);
  return files_.seek(handle, offset, origin);
}
DosError Machine::dos_find_first(std::string_view pattern, std::uint8_t attributes, FindArea& area) {
  advance(timing::dos_file_call);
  return files_.find_first(pattern, attributes, area);
}
DosError Machine::dos_find_next(FindArea& area) {
  advance(timing::dos_file_call);
  return files_.find_next(area);
}

}  // namespace pc
