#include "hosts/web/page.h"

#include <emscripten.h>

#include <array>
#include <chrono>

#include "pc/video.h"

namespace hosts::web {

namespace {

// clang-format off
EM_JS(void, page_show, (const std::uint8_t* rgba, int width, int height, double retrace, int peak), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, retrace, peak);
});

// The text page's rows (UTF-8, each ended by a line feed), the bar's row or -1 and the text under it,
// and the page's size in cells, for the layer to lie over the canvas cell for cell.
EM_JS(void, page_show_text, (const char* text, int bar_row, const char* bar_text, int columns, int rows), {
  Module.page.showText(UTF8ToString(text), bar_row, UTF8ToString(bar_text), columns, rows);
});

// The key's name into `key`, and its modifiers as bits (1 Shift, 2 Ctrl, 4 Alt, 8 Meta); -1 when no
// event waits.
EM_JS(int, page_next_key, (char* key, int size), {
  const e = Module.page.nextKey();
  if (!e) return -1;
  stringToUTF8(e.key, key, size);
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
});

// Below 0: no time limit.
EM_ASYNC_JS(void, page_wait, (double milliseconds), {
  await Module.page.wait(milliseconds);
});

EM_JS(int, page_stop_asked, (), {
  return Module.page.stopAsked() ? 1 : 0;
});

EM_JS(void, page_key_wait, (), {
  Module.page.keyWait();
});

EM_JS(void, page_key_wait_over, (), {
  Module.page.keyWaitOver();
});

EM_JS(void, page_play_sound, (const std::int16_t* samples, int count, int rate), {
  Module.sound.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
// clang-format on

}  // namespace

void JsPage::show(const Frame& frame, std::uint64_t retrace) {
  page_show(frame.rgba.data(), frame.width, frame.height, static_cast<double>(retrace), frame.peak);
}

void JsPage::show_text(const TextLayer& layer) {
  page_show_text(layer.text.c_str(), layer.highlighted_row, layer.highlighted.c_str(), pc::text_columns,
                 layer.rows);
}

std::optional<KeyEvent> JsPage::next_key() {
  // Longer than any key name the browser gives ("AudioVolumeDown") or any one character.
  std::array<char, 64> key{};
  const int bits = page_next_key(key.data(), static_cast<int>(key.size()));
  if (bits < 0) return std::nullopt;
  return KeyEvent{
      key.data(),
      {.shift = (bits & 1) != 0, .ctrl = (bits & 2) != 0, .alt = (bits & 4) != 0, .meta = (bits & 8) != 0}};
}

void JsPage::wait(std::optional<Clock::time_point> until) {
  if (!until) {
    page_wait(-1);
    return;
  }
  const auto left = std::chrono::duration<double, std::milli>(*until - Clock::now()).count();
  page_wait(left > 0 ? left : 0);
}

bool JsPage::stop_asked() {
  return page_stop_asked() != 0;
}

void JsPage::key_wait() {
  page_key_wait();
}

void JsPage::key_wait_over() {
  page_key_wait_over();
}

void JsPage::play_sound(std::span<const std::int16_t> samples, std::uint32_t rate) {
  page_play_sound(samples.data(), static_cast<int>(samples.size()), static_cast<int>(rate));
}

}  // namespace hosts::web
