// The page's side of the web host (hosts/web/page.cpp calls these through Module.page): the canvas the
// VGA raster is shown on, the queue of key events, the waits the program is suspended in, and the
// choice of program.
//
// The raster comes at its own size (720x400 for text, 320x200 for mode 0x13) and is shown at 4:3, as
// large as the page allows: first enlarged by whole numbers of pixels, each pixel copied, to at least
// the size shown, then scaled smoothly down to it. So the pixels stay sharp, every edge within one
// screen pixel of where it belongs, and no pixel is wider than its neighbour.
//
// Module.page.state is there for the page's tests and measurements: the program running, how many key
// waits and endings there were, and a log of the frames shown (retrace, page time in ms, the
// brightest colour component on screen).

Module.page = (function () {
  const largest_prescale = 8;
  const queue_limit = 64;
  const frame_log_limit = 10000;

  const canvas = document.getElementById("screen");
  const shown = canvas.getContext("2d", { alpha: false });
  const raster = document.createElement("canvas");
  const raster_context = raster.getContext("2d", { alpha: false });
  const enlarged = document.createElement("canvas");
  const enlarged_context = enlarged.getContext("2d", { alpha: false });

  const status_line = document.getElementById("status");
  const ended_panel = document.getElementById("ended");
  const ended_text = document.getElementById("ended-text");
  const again = document.getElementById("again");
  const choices = Array.from(document.querySelectorAll("[data-program]"));
  const names = choices.map((c) => c.dataset.program);

  const state = { running: null, waits: 0, ended: 0, status: null, frames: [] };
  let queue = [];
  let waking = null; // resolves the wait the program is suspended in
  let stop = false;
  let pending = null; // the program to run next
  let choosing = null; // resolves the page's wait for a choice
  let last_ended = null;
  let has_frame = false;

  function draw() {
    if (!has_frame) return;
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const steps = (from, to) => Math.min(largest_prescale, Math.max(1, Math.ceil(to / from)));
    const enlarged_width = raster.width * steps(raster.width, width);
    const enlarged_height = raster.height * steps(raster.height, height);
    if (enlarged.width !== enlarged_width || enlarged.height !== enlarged_height) {
      enlarged.width = enlarged_width;
      enlarged.height = enlarged_height;
    }
    enlarged_context.imageSmoothingEnabled = false;
    enlarged_context.drawImage(raster, 0, 0, enlarged_width, enlarged_height);
    shown.imageSmoothingEnabled = true;
    shown.imageSmoothingQuality = "high";
    shown.drawImage(enlarged, 0, 0, width, height);
  }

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

  function choose(name) {
    if (!names.includes(name)) return;
    pending = name;
    if (state.running) {
      stop = true;
      wake();
    } else if (choosing) {
      const resolve = choosing;
      choosing = null;
      resolve(take_choice());
    }
  }

  function take_choice() {
    const name = pending;
    pending = null;
    stop = false;
    queue = [];
    return name;
  }

  function name_from_address() {
    return decodeURIComponent(location.hash.replace(/^#/, ""));
  }

  window.addEventListener("keydown", (event) => {
    if (!state.running) {
      if (event.key === "Enter" && last_ended && !event.ctrlKey && !event.metaKey && !event.altKey) {
        event.preventDefault();
        choose(last_ended);
      }
      return;
    }
    if (!browser_keeps(event)) event.preventDefault();
    if (queue.length < queue_limit) {
      queue.push({
        key: event.key,
        shiftKey: event.shiftKey,
        ctrlKey: event.ctrlKey,
        altKey: event.altKey,
        metaKey: event.metaKey,
      });
    }
    wake();
  });

  for (const choice of choices) {
    choice.addEventListener("click", (event) => {
      event.preventDefault();
      const name = choice.dataset.program;
      if (name_from_address() !== name) history.pushState(null, "", "#" + name);
      choose(name);
    });
  }
  window.addEventListener("hashchange", () => choose(name_from_address()));
  again.addEventListener("click", () => {
    if (last_ended) choose(last_ended);
  });
  new ResizeObserver(draw).observe(canvas);

  if (names.includes(name_from_address())) pending = name_from_address();
  else status_line.textContent = "Choose a program above.";

  return {
    state: state,

    show(pixels, width, height, retrace, peak) {
      if (raster.width !== width || raster.height !== height) {
        raster.width = width;
        raster.height = height;
      }
      const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
      raster_context.putImageData(new ImageData(data, width, height), 0, 0);
      has_frame = true;
      draw();
      if (state.frames.length >= frame_log_limit) state.frames.shift();
      state.frames.push([retrace, performance.now(), peak]);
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

    awaitChoice() {
      if (pending) return Promise.resolve(take_choice());
      return new Promise((resolve) => {
        choosing = resolve;
      });
    },

    programStarted(name) {
      state.running = name;
      ended_panel.hidden = true;
      status_line.textContent = "";
      document.title = name + " \u2014 ANSI art presenter";
      for (const choice of choices) choice.classList.toggle("current", choice.dataset.program === name);
    },

    programEnded(name, status) {
      state.running = null;
      state.ended++;
      state.status = status;
      if (pending) return; // another program was chosen: it starts now
      last_ended = name;
      ended_text.textContent = "The " + name + " has ended.";
      ended_panel.hidden = false;
      again.focus();
    },
  };
})();
