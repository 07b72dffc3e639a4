#include "common/platform.h"

#include <cassert>

namespace common {

namespace {
thread_local pc::Machine* current = nullptr;

class Binding {
 public:
  explicit Binding(pc::Machine& m) : previous_(current) { current = &m; }
  ~Binding() { current = previous_; }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  pc::Machine* previous_;
};
}  // namespace

int run_program(pc::Machine& m, const std::function<void()>& entry) {
  const Binding bound(m);
  try {
    entry();
  } catch (const pc::ProgramEnd& end) {
    return end.status;
  }
  return 0;  // a program that returns from its entry ends as with exit code 0
}

pc::Machine& machine() {
  assert(current && "platform routine called outside run_program");
  return *current;
}

std::uint8_t wait_key() {
  return machine().dos_read_key();
}
bool key_ready() {
  return machine().dos_key_ready();
}
std::string_view command_tail() {
  return machine().command_tail();
}
void exit_program() {
  machine().dos_terminate(0);
}

pc::DosResult<FileHandle> open_file(std::string_view path) {
  return machine().dos_open(path, pc::open_read);
}
pc::DosResult<std::uint16_t> read_file(FileHandle handle, std::span<std::uint8_t> into) {
  return machine().dos_read(handle, into);
}
pc::DosResult<std::uint32_t> seek_file(FileHandle handle, std::int32_t offset, SeekOrigin origin) {
  return machine().dos_seek(handle, offset, origin);
}
DosError close_file(FileHandle handle) {
  return machine().dos_close(handle);
}
DosError find_first(std::string_view pattern, std::uint8_t attributes, FindArea& area) {
  return machine().dos_find_first(pattern, attributes, area);
}
DosError find_next(FindArea& area) {
  return machine().dos_find_next(area);
}

void set_video_mode(std::uint8_t mode) {
  machine().bios_set_mode(mode);
}
std::uint16_t vbe_controller_info(VbeBlock& block) {
  return machine().vbe_controller_info(block);
}
std::uint16_t vbe_mode_info(std::uint16_t mode, VbeBlock& block) {
  return machine().vbe_mode_info(mode, block);
}
std::uint16_t vbe_set_mode(std::uint16_t mode) {
  return machine().vbe_set_mode(mode);
}
std::uint16_t vbe_current_mode(std::uint16_t& mode) {
  return machine().vbe_current_mode(mode);
}
std::uint16_t vbe_set_window(std::uint16_t position) {
  return machine().vbe_set_window(0, position);
}
std::uint16_t vbe_window(std::uint16_t& position) {
  return machine().vbe_window(0, position);
}
void set_cursor_shape(std::uint16_t shape) {
  machine().bios_set_cursor_shape(shape);
}
void hide_cursor() {
  set_cursor_shape(cursor_hidden);
}
void set_cursor_position(std::uint8_t row, std::uint8_t column) {
  machine().bios_set_cursor_position(row, column);
}
CursorPosition cursor_position() {
  const pc::Cursor& c = machine().video().cursor;
  return {c.row, c.column};
}
int screen_rows() {
  return machine().video().rows;
}
int screen_columns() {
  return machine().video().columns;
}
void write_char_attr(std::uint8_t character, std::uint8_t attribute) {
  machine().bios_write_char_attr(character, attribute);
}
void set_palette(const Palette& palette) {
  machine().bios_set_dac_block(0, palette);
}

void set_palette_register(std::uint8_t index, std::uint8_t dac_entry) {
  machine().bios_set_palette_register(index, dac_entry);
}
void set_blink(bool blink) {
  machine().bios_set_blink(blink);
}
void load_font(std::span<const std::uint8_t> glyphs, std::uint8_t height, std::uint16_t first,
               std::uint8_t map, bool activate) {
  machine().bios_load_font(glyphs, height, first, map, activate);
}
void load_rom_font(std::uint8_t height, std::uint8_t map, bool activate) {
  machine().bios_load_rom_font(height, map, activate);
}
void select_character_maps(std::uint8_t specifier) {
  machine().bios_select_character_maps(specifier);
}

void port_out(std::uint16_t port, std::uint8_t value) {
  machine().out(port, value);
}
std::uint8_t port_in(std::uint16_t port) {
  return machine().in(port);
}
void poke(std::uint16_t segment, std::size_t offset, std::uint8_t value) {
  machine().store(segment, offset, value);
}
void poke_block(std::uint16_t segment, std::size_t offset, std::span<const std::uint8_t> bytes) {
  machine().store_block(segment, offset, bytes);
}
std::uint8_t peek(std::uint16_t segment, std::size_t offset) {
  return machine().load(segment, offset);
}

void wait_retrace() {
  machine().wait_retrace();
}
void busy_wait(std::uint32_t iterations) {
  machine().busy_wait(iterations);
}

}  // namespace common
