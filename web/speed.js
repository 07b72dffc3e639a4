// The player's line speed: one control, the list under the screen, that the page and the program
// agree on, and choosing a speed never starts the player again.
//
// The player starts a piece arriving at the speed of its command tail, or at the speed its + and - last
// chose (play/play.h's line speeds, one step a key), which it keeps for the pieces after. So the page gives it the
// list's speed as it starts (at once as the fastest, each arrival then skipped), and as each piece
// begins to arrive it brings the program's speed to the list's with the program's own + and - keys, or
// skips the rest with Insert for at once (a key the piece screen takes for nothing). A piece begins to
// arrive when the player, having taken a key, draws screen after screen before it waits for another:
// only a piece arriving is drawn so. Choosing a speed while a piece arrives changes it there and then; a
// person's + and - move the list with the program. Where the piece leaves the player's last row free,
// the program shows its speed there ("+ - 9,600 bps"), and the page takes that as the speed it is at.

Module.speed = (function () {
  // The speeds + and - step through, as the player has them.
  const steps = [300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200];
  const fastest = steps[steps.length - 1];
  const list = document.getElementById("baud");
  const shown_pattern = /\+ -\s+([\d,]+) bps/;

  let started_at = fastest; // the speed the player is at: the next piece begins to arrive at it
  let busy = false; // the player has taken a key and not yet waited for another
  let drawn_busy = 0; // the screens it drew since
  let current = null; // the speed the arriving piece is drawn at, or null while none arrives
  let skipped = false; // this arrival was skipped for "at once"
  let send = null; // presses a key for the program, as the page does (page.js)

  function chosen() {
    return list ? Number(list.value) || 0 : 0;
  }

  function faster(baud) {
    for (const s of steps) if (s > baud) return s;
    return fastest;
  }

  function slower(baud) {
    let found = steps[0];
    for (const s of steps) if (s < baud) found = s;
    return found;
  }

  // The arriving piece's speed brought to the list's.
  function hold() {
    if (current === null || send === null) return;
    const target = chosen();
    if (target === 0) {
      if (!skipped) send("Insert");
      skipped = true;
      return;
    }
    const from = steps.indexOf(current);
    const to = steps.indexOf(target);
    if (from < 0 || to < 0) return;
    for (let i = 0; i < Math.abs(to - from); i++) send(to > from ? "+" : "-");
    current = target;
  }

  if (list) {
    // "?baud=2400" in the address chooses the speed, as a page embedding one piece asks.
    const asked_for = new URLSearchParams(location.search).get("baud");
    if (Array.from(list.options).some((o) => o.value === asked_for)) list.value = asked_for;
    list.addEventListener("change", hold);
  }

  return {
    // The speed the player starts at: the list's, or for at once the fastest.
    start() {
      started_at = chosen() || fastest;
      busy = true; // until its first wait: a piece given alone arrives at once
      drawn_busy = 0;
      current = null;
      skipped = false;
      return started_at;
    },

    sender(press) {
      send = press;
    },

    // The player waits for a key, or has taken one.
    waiting(now) {
      busy = !now;
      drawn_busy = 0;
      if (now) {
        // What the arrival ended at, the player keeps.
        if (current !== null) started_at = current;
        current = null;
        skipped = false;
      }
    },

    // The player drew a screen: a second one while busy is a piece arriving (one alone may be a
    // screen cleared for a box that waits for a key).
    drawn() {
      if (!busy || current !== null || skipped) return;
      if (++drawn_busy < 2) return;
      current = started_at;
      hold();
    },

    // The player's screen as text: the speed on its last row, where it shows it, is the piece's.
    screen(text) {
      const rows = text.split("\n");
      const found = shown_pattern.exec(rows[rows.length - 1] || "");
      if (!found || current === null) return;
      const shown = Number(found[1].replace(/,/g, ""));
      if (shown !== current && steps.includes(shown)) {
        current = shown;
        hold();
      }
    },

    // A person's key for the player: + and - while a piece arrives move the list as they move the
    // program.
    key(name) {
      if (!list || !(name === "+" || name === "=" || name === "-")) return;
      if (current === null) {
        // Once a piece is drawn, + and - choose the speed of what arrives next.
        if (busy) return;
        started_at = name === "-" ? slower(started_at) : faster(started_at);
        list.value = String(started_at);
        return;
      }
      current = name === "-" ? slower(current) : faster(current);
      list.value = String(current);
    },
  };
})();
