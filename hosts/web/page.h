// The page's JavaScript side (web/page.js) as the web host's Page: frames go to its canvas and the text
// layer to the text over it, key events come from its queue, and a wait suspends the program
// (Emscripten's Asyncify) until the page resumes it, so that the browser goes on drawing and taking
// events meanwhile.
#pragma once

#include "hosts/web/host.h"

namespace hosts::web {

class JsPage final : public Page {
 public:
  void show(const Frame& frame, std::uint64_t retrace) override;
  void show_text(const TextLayer& layer) override;
  std::optional<KeyEvent> next_key() override;
  void wait(std::optional<Clock::time_point> until) override;
  bool stop_asked() override;
  void key_wait() override;
  void key_wait_over() override;
  void play_sound(std::span<const std::int16_t> samples, std::uint32_t rate) override;
};

}  // namespace hosts::web
