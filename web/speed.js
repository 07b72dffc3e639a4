// The player's line speed: one control, the list under the screen, that the page and the program
// agree on. The player starts at the list's speed (hosts/web/run.cpp gives it in the command tail),
// and choosing another never starts it again: while a piece arrives, the program shows its speed on
// its last row ("+ - 9,600 bps"), and the page brings that to the list's with the program's own + and
// - keys, there and then, and again as each piece begins to arrive; "at once" skips the rest of the
// arrival with Insert, which the piece screen takes for nothing. A person's + and - move the list with
// the program, so the list and the screen say the same.

Module.speed = (function () {
  // The speeds + and - step through, as the player has them (play/play.h, line_speeds).
  const steps = [300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200];
  const list = document.getElementById("baud");
  const shown_pattern = /\+ -\s+([\d,]+) bps/;

  let shown = null; // the speed the arriving piece is drawn at, as the screen says; null while none arrives
  let asked = null; // the speed the page pressed keys for, until the screen shows it
  let skipped = false; // this arrival was skipped for "at once"
  let send = null; // presses a key for the program, as the page does (page.js)

  function chosen() {
    return list ? Number(list.value) || 0 : 0;
  }

  function faster(baud) {
    for (const s of steps) if (s > baud) return s;
    return steps[steps.length - 1];
  }

  function slower(baud) {
    let found = steps[0];
    for (const s of steps) if (s < baud) found = s;
    return found;
  }

  // The program's speed brought to the list's.
  function hold() {
    if (shown === null || send === null) return;
    const target = chosen();
    if (target === 0) {
      if (!skipped) send("Insert");
      skipped = true;
      return;
    }
    if (asked !== null && shown !== asked) return; // keys on their way
    asked = null;
    const from = steps.indexOf(shown);
    const to = steps.indexOf(target);
    if (from < 0 || to < 0 || from === to) return;
    for (let i = 0; i < Math.abs(to - from); i++) send(to > from ? "+" : "-");
    asked = target;
  }

  if (list) list.addEventListener("change", hold);

  return {
    // The speed the player starts at.
    baud: chosen,

    // How the page presses a key for the program without it counting as a person's.
    sender(press) {
      send = press;
    },

    // The player's screen as text, each time it changes.
    screen(text) {
      const rows = text.split("\n");
      const found = shown_pattern.exec(rows[rows.length - 1] || "");
      if (!found) {
        shown = null;
        asked = null;
        skipped = false;
        return;
      }
      shown = Number(found[1].replace(/,/g, ""));
      hold();
    },

    // A person's key for the player: + and - while a piece arrives move the list as they move the
    // program, from the speed the list already asked for.
    key(name) {
      if (shown === null || !list || !(name === "+" || name === "=" || name === "-")) return;
      const from = asked !== null ? asked : shown;
      const to = name === "-" ? slower(from) : faster(from);
      list.value = String(to);
      asked = to;
    },

    // The player has ended: nothing arrives.
    ended() {
      shown = null;
      asked = null;
      skipped = false;
    },
  };
})();
