// The PC's speaker on the page (hosts/web/sound.h hands its samples over through Module.sound.play):
// each hand-over is a buffer played right after the one before, through the browser's audio, a little
// ahead of the clock so that the next retrace's arrives before this one has ended. The sound keeps the
// picture's pace: a buffer that would come after a gap (the speaker silent, the page in the
// background) starts the lead afresh, and one that would put the sound more than a tenth of a second
// further ahead is left out.
//
// Browsers let a page's audio start only after a person's key or touch: the AudioContext is made, or
// woken, by the first, and what the speaker made before it is not played. The sound is on unless
// "?sound=off" in the address or the sound button turns it off; the button says which. After a second
// with nothing to play, the context is let sleep.
//
// Module.sound.state is there for the page's tests: the samples handed over, those played, and
// whether the context runs.

Module.sound = (function () {
  const lead = 0.04; // seconds ahead of the clock a buffer after a gap starts
  const most_ahead = lead + 0.1;
  const idle_ms = 1000;

  const button = document.getElementById("sound");
  const state = { on: new URLSearchParams(location.search).get("sound") !== "off", handed: 0, played: 0,
    running: false };
  let context = null;
  let analyser = null;
  let next = 0; // the context's time the next buffer starts at
  let idle = null;

  function show_state() {
    button.textContent = state.on ? "Sound on" : "Sound off";
    button.setAttribute("aria-pressed", state.on ? "true" : "false");
    button.title = state.on && !context ? "The PC's speaker is heard from the first key or touch"
      : state.on ? "The PC's speaker is heard: this turns it off" : "The PC's speaker is not heard: this turns it on";
  }

  // Within a person's key or touch: the context made or woken.
  function start() {
    if (!state.on) return;
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      analyser = context.createAnalyser();
      analyser.connect(context.destination);
      context.onstatechange = () => { state.running = context.state === "running"; };
      show_state();
    }
    if (context.state === "suspended") context.resume().catch(() => {});
  }

  function rest() {
    if (context && context.state === "running") context.suspend().catch(() => {});
  }

  for (const kind of ["keydown", "pointerdown", "touchend"]) window.addEventListener(kind, start, true);
  button.addEventListener("click", () => {
    state.on = !state.on;
    if (state.on) start();
    else rest();
    next = 0;
    show_state();
  });
  show_state();

  return {
    state: state,

    // The samples (16-bit, `rate` a second) due now.
    play(samples, rate) {
      state.handed += samples.length;
      if (!state.on || !context || samples.length === 0) return;
      if (context.state === "suspended") context.resume().catch(() => {});
      clearTimeout(idle);
      idle = setTimeout(rest, idle_ms);
      const now = context.currentTime;
      if (next < now) next = now + lead;
      if (next - now > most_ahead) return;
      const buffer = context.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(analyser);
      source.start(next);
      next += samples.length / rate;
      state.played += samples.length;
    },

    // The loudest of what is playing now, from 0 to 1: for the page's tests.
    level() {
      if (!analyser) return 0;
      const wave = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(wave);
      return wave.reduce((most, v) => Math.max(most, Math.abs(v)), 0);
    },
  };
})();
