// The page's side of the web host (hosts/web/page.cpp calls these through Module.page): the queue of
// key events, the waits the program is suspended in, and the choice of program; the screen is
// screen.js's, what the page shows around it view.js's, and the keys under it touch.js's.
//
// A key comes from the keyboard or from the page's own keys and gestures, by the name a keyboard event
// gives it, and goes into one queue: the host turns it into the PC's key codes through the key table
// every display shares.
//
// Module.page.state is there for the page's tests and measurements: the program running, how many key
// waits and endings there were, a log of the frames shown (retrace, page time in ms, the brightest
// colour component on screen), and the bar's row in the text layer.

Module.page = (function () {
  const queue_limit = 64;
  const frame_log_limit = 10000;

  const choices = Array.from(document.querySelectorAll("[data-program]"));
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

  // A key for the program; with none running, Enter runs the last one again. True when it was taken.
  function press(key) {
    if (!state.running) {
      if (key.key !== "Enter" || !last_ended || key.ctrlKey || key.metaKey || key.altKey) return false;
      choose(last_ended);
      return true;
    }
    if (queue.length < queue_limit) queue.push(key);
    wake();
    return true;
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

  // The program the address names: a hash that does not decode ("#%", a cut-off escape) names none, so
  // that the page still starts on its front page and its links still work.
  function name_from_address() {
    try {
      return decodeURIComponent(location.hash.replace(/^#/, ""));
    } catch (error) {
      if (error instanceof URIError) return "";
      throw error;
    }
  }

  function follow_address() {
    const name = name_from_address();
    if (names.includes(name)) choose(name);
    else to_front();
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
    const running = state.running !== null;
    const taken = press(key_of(event));
    if (running ? !browser_keeps(event) : taken) event.preventDefault();
  });
  page_touch((name) => press({ key: name, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false }));

  for (const choice of choices) {
    choice.addEventListener("click", (event) => {
      event.preventDefault();
      const name = choice.dataset.program;
      if (name_from_address() !== name) history.pushState(null, "", "#" + name);
      choose(name);
    });
  }
  window.addEventListener("hashchange", follow_address);
  document.getElementById("again").addEventListener("click", () => {
    if (last_ended) choose(last_ended);
  });

  if (names.includes(name_from_address())) {
    pending = name_from_address();
    page_view.loading();
  } else {
    page_view.front();
  }

  return {
    state: state,

    show(pixels, width, height, retrace, peak) {
      page_screen.show(pixels, width, height);
      if (state.frames.length >= frame_log_limit) state.frames.shift();
      state.frames.push([retrace, performance.now(), peak]);
    },

    showText(text, bar_row, bar_text, columns, rows) {
      page_screen.showText(text, columns, rows);
      state.bar = bar_row;
      page_view.bar(bar_row >= 0 ? bar_text : null);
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
