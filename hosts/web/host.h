// The host that shows the PC on a web page's canvas, as the VGA showed it (frame.h), with the text
// page as text beside it (text_layer.h).
//
// It runs the PC in the loop every display shares (hosts/paced_host.h): its input is the page's key
// events, its wait the page's, and a retrace's frame is shown when it differs from the one shown; the
// text layer goes to the page whenever it differs from the last it was given.
//
// The program runs as it is written, blocking on keys and pauses: the page suspends it at each wait and
// resumes it when the wait is over (page.h). Ctrl-C, and the page asking for another program, end it
// at once with the break key's status.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hosts/paced_host.h"
#include "hosts/web/frame.h"
#include "hosts/web/keys.h"
#include "hosts/web/text_layer.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts::web {

struct KeyEvent {
  std::string key;  // KeyboardEvent.key
  Modifiers modifiers;
};

// The page as the host sees it: its JavaScript side on the web (page.h), a script in tests.
class Page {
 public:
  using Clock = Pacing::Clock;

  virtual ~Page() = default;
  // Puts `frame`, the screen at retrace `retrace`, on the canvas.
  virtual void show(const Frame& frame, std::uint64_t retrace) = 0;
  // Puts `layer` in the page's text layer.
  virtual void show_text(const TextLayer& layer) = 0;
  // The oldest key event not yet taken.
  virtual std::optional<KeyEvent> next_key() = 0;
  // Returns at `until` (without it, only for what follows), or sooner once a key event or a stop comes.
  virtual void wait(std::optional<Clock::time_point> until) = 0;
  // The page wants the running program ended: another one was chosen.
  virtual bool stop_asked() = 0;
  // The program starts to wait for a key, and has one (so is busy until the next wait).
  virtual void key_wait() {}
  virtual void key_wait_over() {}
  // The speaker's samples due now (16-bit mono at `rate` a second), to be played after those before.
  virtual void play_sound(std::span<const std::int16_t> samples, std::uint32_t rate) {
    static_cast<void>(samples);
    static_cast<void>(rate);
  }
};

class WebHost final : public PacedHost {
 public:
  // `bar`: where the program draws a highlight bar, if it does.
  explicit WebHost(Page& page, std::optional<Bar> bar = std::nullopt) : page_(page), bar_(bar) {}

  // Shows the screen the program left, with the blink's and the cursor's on phase: the last screen
  // stays on the canvas once the program is over.
  void show_final(const pc::Machine& machine);

 private:
  void take_input(pc::Machine& machine) override;
  void wait(pc::Machine& machine, std::optional<Clock::time_point> until, bool for_key) override;
  bool present(const pc::Machine& machine) override;
  void key_wait_begins(pc::Machine& machine) override;
  void key_wait_ends(pc::Machine& machine) override;
  void show_text(const pc::Machine& machine);

  Page& page_;
  std::optional<Bar> bar_;
  std::optional<TextLayer> text_shown_;
  hosts::GlyphNamer glyph_namer_;  // the names of the text mode's glyphs, kept from frame to frame
  render::Image scratch_;
  Frame frame_;
  Frame shown_;
};

}  // namespace hosts::web
