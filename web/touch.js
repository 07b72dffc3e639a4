// Touch: the PC's keys under the screen, and taps and swipes on the screen, as key presses.
//
// Each on-screen key is named by the key it is (data-key, as a keyboard event names it: "ArrowUp",
// "Enter", " "), and goes the way a key pressed on the keyboard goes, to the same key table. A key
// is pressed as the finger comes down, with no wait for the browser's click; the arrows repeat while
// held, as a keyboard's do. A tap on the screen is Space; a swipe on it is Down as the finger goes down
// and Up as it goes up, one key for each step of the way, so that a long swipe moves the bar further.
// A mouse on the screen is left to select the text there.

function page_touch(press) {
  const repeat_delay = 450; // ms before a held arrow repeats, then every
  const repeat_every = 90;
  const tap_slop = 12; // CSS pixels a tap may wander
  const steps_a_screen = 12; // keys a swipe the screen's height gives

  const box = document.getElementById("screen-box");

  // A-Z brings up the phone's own keyboard, whose letters page.js takes.
  const typed = document.getElementById("type-input");
  document.getElementById("type-key").addEventListener("click", () => typed.focus());

  for (const button of document.querySelectorAll("#keys [data-key]")) {
    const key = button.dataset.key;
    const repeats = key.startsWith("Arrow");
    let timer = null;

    const release = () => {
      button.classList.remove("down");
      if (timer !== null) clearTimeout(timer);
      timer = null;
    };
    const again = () => {
      press(key);
      timer = setTimeout(again, repeat_every);
    };
    button.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      event.preventDefault(); // no focus, no text selection, no emulated mouse
      button.classList.add("down");
      press(key);
      if (repeats) timer = setTimeout(again, repeat_delay);
    });
    for (const end of ["pointerup", "pointercancel", "pointerleave"]) button.addEventListener(end, release);
    // A click a pointer made (its detail counts the clicks) was pressed as the pointer came down; one
    // from elsewhere, such as a screen reader's, presses now.
    button.addEventListener("click", (event) => {
      if (event.detail === 0) press(key);
    });
  }

  let touch = null; // the finger on the screen: where it came down, where the last step was
  box.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse" || touch) return;
    box.setPointerCapture(event.pointerId);
    touch = { id: event.pointerId, x: event.clientX, y: event.clientY, step_y: event.clientY, swiped: false };
  });
  box.addEventListener("pointermove", (event) => {
    if (!touch || event.pointerId !== touch.id) return;
    const step = box.getBoundingClientRect().height / steps_a_screen;
    let moved = event.clientY - touch.step_y;
    while (Math.abs(moved) >= step) {
      press(moved > 0 ? "ArrowDown" : "ArrowUp");
      touch.step_y += moved > 0 ? step : -step;
      touch.swiped = true;
      moved = event.clientY - touch.step_y;
    }
  });
  box.addEventListener("pointerup", (event) => {
    if (!touch || event.pointerId !== touch.id) return;
    const still = Math.hypot(event.clientX - touch.x, event.clientY - touch.y) <= tap_slop;
    if (!touch.swiped && still) press(" ");
    touch = null;
  });
  box.addEventListener("pointercancel", () => {
    touch = null;
  });
  // The browser's own uses of a touch on the screen: no menu, no magnifier, no double-tap zoom.
  box.addEventListener("contextmenu", (event) => {
    if (document.body.classList.contains("running")) event.preventDefault();
  });
}
