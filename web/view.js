// What the page shows around the PC's screen: the front page or the screen, the program's name in the
// header and the title, the key hints for what the program waits for, the offer to run it again, the
// full-screen button, and what is announced to a screen reader (the entry the viewer's or the player's
// bar is on as it moves, the piece the player shows, and the credit at the end). The front page's
// previews are fetched only once it shows.
//
// The hints are in the page (index.html, #hints): each names the programs it is for, and whether it
// is for the screen with the bar or without it.

const page_view = (function () {
  const site_title = document.title;
  const body = document.body;
  const choices = Array.from(document.querySelectorAll("nav [data-program]"));
  const hints = Array.from(document.querySelectorAll("#hints [data-for]"));
  const status_line = document.getElementById("status");
  const ended_panel = document.getElementById("ended");
  const ended_text = document.getElementById("ended-text");
  const again = document.getElementById("again");
  const announce = document.getElementById("announce");
  const full_screen = document.getElementById("full-screen");

  const previews = Array.from(document.querySelectorAll("#programs img[data-src]"));

  let running = null;
  let bar_shown = false; // the program's highlight bar is on the screen
  let last_name = ""; // the name of the entry that was under the player's bar
  let piece_said = false; // the player's piece on the screen was announced
  let announced = "";

  function title_of(name) {
    const choice = choices.find((c) => c.dataset.program === name);
    return choice ? choice.textContent : name;
  }

  function show_hints() {
    for (const hint of hints) {
      const shown = running !== null && hint.dataset.for.split(" ").includes(running) &&
        (!hint.dataset.bar || hint.dataset.bar === (bar_shown ? "yes" : "no"));
      hint.classList.toggle("shown", shown);
    }
  }

  function say(text) {
    if (text === announced) return;
    announced = text;
    announce.textContent = text;
  }

  function mark_current(name) {
    for (const choice of choices) {
      const current = choice.dataset.program === name;
      choice.classList.toggle("current", current);
      if (current) choice.setAttribute("aria-current", "page");
      else choice.removeAttribute("aria-current");
    }
  }

  // Full screen where the browser offers it: the whole page, so that the keys under the screen stay.
  if (document.fullscreenEnabled) {
    full_screen.hidden = false;
    full_screen.addEventListener("click", () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
    });
    document.addEventListener("fullscreenchange", () => {
      full_screen.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
    });
  }

  return {
    front() {
      for (const img of previews) if (!img.src) img.src = img.dataset.src;
      running = null;
      body.classList.add("front");
      body.classList.remove("running");
      document.title = site_title;
      mark_current(null);
      say("");
      show_hints();
    },

    loading() {
      body.classList.remove("front");
    },

    started(name) {
      running = name;
      body.dataset.program = name; // for the keys under the screen only one program takes
      bar_shown = false;
      body.classList.remove("front");
      body.classList.add("running");
      ended_panel.hidden = true;
      status_line.hidden = true;
      document.title = title_of(name) + " \u2014 " + site_title;
      mark_current(name);
      show_hints();
      last_name = "";
      piece_said = false;
      say(""); // nothing of the last program's left to read
    },

    // The text under the program's highlight bar, or null with no bar on the screen; the screen's text.
    bar(text, screen) {
      bar_shown = text !== null;
      show_hints();
      if (bar_shown) {
        // The player's row has its columns apart: one space between them reads better. Its name is
        // in its first 20 columns.
        last_name = text.slice(0, 20).trim();
        piece_said = false;
        say(running === "play" ? text.replace(/\s+/g, " ") : text);
      } else if (running === "play" && !piece_said && screen.trim() !== "" && !screen.startsWith(" PLAY \u2502")) {
        // No list under the screen's title: a piece.
        piece_said = true;
        say("Showing " + (last_name || "the piece"));
      }
    },

    ended(name, lines) {
      running = null;
      body.classList.remove("running");
      show_hints();
      say(lines.map((l) => l.trim()).filter((l) => l).join("\n"));
      ended_text.textContent = "The " + name + " has ended.";
      ended_panel.hidden = false;
      again.focus();
    },
  };
})();
