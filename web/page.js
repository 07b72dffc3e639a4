// The page's side of the web host (hosts/web/page.cpp calls these through Module.page): the queue of
// key events, the waits the program is suspended in, and the choice of program; the screen is
// screen.js's, what the page shows around it view.js's, and the keys under it touch.js's.
//
// A key comes from the keyboard or from the page's own keys and gestures, by the name a keyboard event
// gives it, and goes into one queue: the host turns it into the PC's key codes through the key table
// every display shares. While a program runs the keyboard is its own as long as the focus is on the
// screen (or nowhere): F2 gives the keys to the page, focusing what follows the screen, so that Tab
// moves through the page; F2 again, a click on the screen or Tab onto it gives them back.
//
// An address names a program to start ("#viewer"), and for the player a piece of this site to play
// alone ("#play/gallery/NAME"); "?embed" shows the screen alone, for a frame in another page.
//
// Module.page.state is there for the page's tests and measurements: the program running, how many key
// waits and endings there were, a log of the frames shown (retrace, page time in ms, the brightest
// colour component on screen), and the bar's row in the text layer.

Module.page = (function () {
  const queue_limit = 64;
  const frame_log_limit = 10000;

  const choices = Array.from(document.querySelectorAll("[data-program]"));
  const box = document.getElementById("screen-box");
  const typed = document.getElementById("type-input");
  const names = Array.from(new Set(choices.map((c) => c.dataset.program)));

  const state = { running: null, waits: 0, ended: 0, status: null, frames: [], bar: -1 };
  let queue = [];
  let waking = null; // resolves the wait the program is suspended in
  let stop = false;
  let pending = null; // the program to run next
  let choosing = null; // resolves the page's wait for a choice
  let last_ended = null;
  let leaving = false; // the running program ends for the front page

  function wake() {
    if (waking) {
      const resolve = waking;
      waking = null;
      resolve();
    }
  }

  // The browser keeps its own uses of Ctrl, Meta and the function keys (reload, full screen, its
  // tools) and of Alt with a named key (back, forward); the program still gets those it has a key for.
  function browser_keeps(event) {
    if (event.ctrlKey || event.metaKey) return true;
    if (/^F([1-9]|1[0-2])$/.test(event.key)) return true;
    return event.altKey && event.key.length > 1;
  }

  // A key for the program, as a person pressed it. True when it was taken.
  function press(key) {
    if (!state.running) return false;
    if (state.running === "play") Module.speed.key(key.key);
    send(key);
    return true;
  }

  function send(key) {
    if (queue.length < queue_limit) queue.push(key);
    wake();
  }

  function named_key(name) {
    return { key: name, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false };
  }

  // The keyboard is the program's while the focus is on the screen, or on nothing.
  function program_has_keys(target) {
    return !target || target === document.body || target === document.documentElement || box.contains(target);
  }

  // F2: the keys to the page, the focus on the first control after the screen (or the header's first);
  // from the page, back to the program.
  function switch_keys(target) {
    if (!program_has_keys(target)) {
      box.focus({ preventScroll: true });
      return;
    }
    const focusable = Array.from(document.querySelectorAll("#panel a, #panel button, #panel select, " +
      "#panel input:not(#type-input), header a")).filter((e) => e.tabIndex >= 0 && e.getClientRects().length > 0);
    if (focusable.length > 0) focusable[0].focus();
  }

  function choose(name) {
    if (!names.includes(name)) return;
    pending = name;
    leaving = false;
    page_view.loading();
    if (state.running) {
      stop = true;
      wake();
    } else if (choosing) {
      const resolve = choosing;
      choosing = null;
      resolve(take_choice());
    }
  }

  function to_front() {
    pending = null;
    last_ended = null;
    if (state.running) {
      leaving = true;
      stop = true;
      wake();
    }
    page_view.front();
  }

  function take_choice() {
    const name = pending;
    pending = null;
    stop = false;
    queue = [];
    return name;
  }

  // The program the address names, and the piece after it: a hash that does not decode ("#%", a cut-off
  // escape) names none, so that the page still starts on its front page and its links still work.
  function address() {
    let text = "";
    try {
      text = decodeURIComponent(location.hash.replace(/^#/, ""));
    } catch (error) {
      if (!(error instanceof URIError)) throw error;
    }
    const slash = text.indexOf("/");
    if (slash < 0) return { name: text, piece: null };
    return { name: text.slice(0, slash), piece: text.slice(slash + 1) || null };
  }

  function follow_address() {
    const named = address();
    if (!names.includes(named.name)) return to_front();
    if (named.name === "play") Module.drive.name(named.piece);
    choose(named.name);
  }

  function key_of(event) {
    return {
      key: event.key,
      shiftKey: event.shiftKey,
      ctrlKey: event.ctrlKey,
      altKey: event.altKey,
      metaKey: event.metaKey,
    };
  }

  window.addEventListener("keydown", (event) => {
    if (event.target === typed) return; // the phone's keyboard, below
    const running = state.running !== null;
    if (running && event.key === "F2" && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      switch_keys(event.target);
      return;
    }
    if (!program_has_keys(event.target)) return; // a control's own key
    if (!running) {
      // With none running, Enter runs the last one again.
      if (event.key === "Enter" && last_ended && !event.ctrlKey && !event.metaKey && !event.altKey) {
        event.preventDefault();
        choose(last_ended);
      }
      return;
    }
    press(key_of(event));
    if (!browser_keeps(event)) event.preventDefault();
  });
  page_touch((name) => press(named_key(name)));
  Module.speed.sender((name) => send(named_key(name)));

  // Letters from the phone's own keyboard, brought up by the keys' A-Z: each character typed is a key,
  // and the named keys it has (Enter, Backspace) go as the keyboard's do.
  typed.addEventListener("input", () => {
    for (const c of Array.from(typed.value)) press(named_key(c));
    typed.value = "";
  });
  typed.addEventListener("keydown", (event) => {
    if (event.key.length > 1 && event.key !== "Unidentified" && event.key !== "Process") {
      event.preventDefault();
      press(key_of(event));
    }
  });

  for (const choice of choices) {
    choice.addEventListener("click", (event) => {
      event.preventDefault();
      const name = choice.dataset.program;
      if (location.hash !== "#" + name) history.pushState(null, "", "#" + name);
      if (name === "play") Module.drive.name(null);
      choose(name);
    });
  }
  window.addEventListener("hashchange", follow_address);
  document.getElementById("again").addEventListener("click", () => {
    if (last_ended) choose(last_ended);
  });

  if (new URLSearchParams(location.search).has("embed")) document.body.classList.add("embed");
  const first = address();
  if (names.includes(first.name)) {
    if (first.name === "play") Module.drive.name(first.piece);
    pending = first.name;
    page_view.loading();
    // The player's drive fetched while the module loads.
    if (first.name === "play") Module.drive.ready();
  } else {
    page_view.front();
  }

  return {
    state: state,

    show(pixels, width, height, retrace, peak) {
      page_screen.show(pixels, width, height);
      if (state.running === "play") Module.speed.drawn();
      if (state.frames.length >= frame_log_limit) state.frames.shift();
      state.frames.push([retrace, performance.now(), peak]);
    },

    showText(text, bar_row, bar_text, columns, rows) {
      page_screen.showText(text, columns, rows);
      state.bar = bar_row;
      page_view.bar(bar_row >= 0 ? bar_text : null, text);
      if (state.running === "play") Module.speed.screen(text);
    },

    nextKey() {
      return queue.shift() || null;
    },

    wait(milliseconds) {
      if (queue.length > 0 || stop) return Promise.resolve();
      return new Promise((resolve) => {
        let timer = null;
        waking = () => {
          if (timer !== null) clearTimeout(timer);
          resolve();
        };
        // Rounded up: a timer that fires a moment early would only be set again, for less than the
        // browser's shortest delay between timers set from timers.
        if (milliseconds >= 0) timer = setTimeout(wake, Math.ceil(milliseconds));
      });
    },

    stopAsked() {
      return stop;
    },

    keyWait() {
      state.waits++;
      if (state.running === "play") Module.speed.waiting(true);
    },

    keyWaitOver() {
      if (state.running === "play") Module.speed.waiting(false);
    },

    // The player starts once its drive has its files.
    awaitChoice() {
      const ready = (name) => (name === "play" ? Module.drive.ready().then(() => name) : Promise.resolve(name));
      if (pending) return ready(take_choice());
      return new Promise((resolve) => {
        choosing = (name) => resolve(ready(name));
      });
    },

    choose: choose,

    programStarted(name) {
      state.running = name;
      state.bar = -1;
      page_screen.clear();
      page_view.started(name);
      box.focus({ preventScroll: true }); // the keyboard the program's
    },

    programEnded(name, status) {
      state.running = null;
      state.ended++;
      state.status = status;
      if (pending) return; // another program was chosen: it starts now
      if (leaving) {
        leaving = false;
        return; // the front page is shown
      }
      last_ended = name;
      page_view.ended(name, page_screen.lines());
    },
  };
})();
