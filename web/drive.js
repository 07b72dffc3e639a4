// The player's drive on the page (hosts/web/run.cpp reads it through Module.drive): the files dropped on
// the page or chosen with its pickers, a chosen folder's files with their paths inside it, and ZIP and
// tar archives opened here as folders of their members. Everything stays in the browser. Until a person
// gives files, the drive is the package's own gallery, served beside the page.
//
// The caps are the desktop player's, in drive_caps (made at build time from the drive's own, as are the
// archives' names): the entries, a member's bytes and all members' bytes; what passes them, and
// archives of other kinds, are left out with a line on the page. The module's memory
// grows to hold them (web/CMakeLists.txt); where the browser gives it less, the module leaves the last
// files out with a line too (hosts/web/run.cpp).

Module.drive = (function () {
  const member_cap = drive_caps.member_bytes;
  const total_cap = drive_caps.archive_bytes;
  const entry_cap = drive_caps.entries;
  const mib = (bytes) => bytes / (1024 * 1024) + " MiB";
  const past_cap = (path, size) =>
    say(path + ": " + size.toLocaleString("en") + " bytes, past the cap (" + mib(member_cap) + " a file, " +
        mib(total_cap) + " in all): left out");
  // Archives the desktop player opens: their names, as the drive knows them.
  const archive_name = (lower) => drive_caps.archive_endings.some((ending) => lower.endsWith(ending));

  let files = null; // [{path, bytes}], once there are any
  let loading = null;
  let given = false; // the files are the person's
  let wanted = null; // the one piece the address names, or null for the gallery
  const said_list = document.getElementById("drive-said");

  function say(line) {
    if (!said_list) return;
    const item = document.createElement("span");
    item.textContent = line;
    said_list.append(item);
  }

  function clear_said() {
    if (said_list) said_list.replaceChildren();
  }

  // --- archives ---------------------------------------------------------------------------------

  async function inflate(bytes, format) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream(format));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // A ZIP's members from its central directory: stored or deflated, each within the caps.
  async function unzip(name, bytes, out, budget) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 65557); at--) {
      if (view.getUint32(at, true) === 0x06054b50) {
        end = at;
        break;
      }
    }
    if (end < 0) return say(name + ": not a ZIP archive that can be read: left out");
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    for (let i = 0; i < count; i++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
        return say(name + ": damaged after " + i + " members: the rest left out");
      }
      const method = view.getUint16(at + 10, true);
      const packed = view.getUint32(at + 20, true);
      const size = view.getUint32(at + 24, true);
      const name_length = view.getUint16(at + 28, true);
      const extra_length = view.getUint16(at + 30, true);
      const comment_length = view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const member = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + name_length));
      at += 46 + name_length + extra_length + comment_length;
      if (member.endsWith("/")) continue; // a folder: made as its members need it
      if (size > member_cap || budget.bytes + size > total_cap) {
        past_cap(name + "/" + member, size);
        continue;
      }
      if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) {
        say(name + "/" + member + ": damaged: left out");
        continue;
      }
      const data_at = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      const data = bytes.subarray(data_at, data_at + packed);
      let member_bytes = null;
      try {
        if (method === 0) member_bytes = data.slice();
        else if (method === 8) member_bytes = await inflate(data, "deflate-raw");
      } catch (error) {
        member_bytes = null;
      }
      if (member_bytes === null || member_bytes.length !== size) {
        say(name + "/" + member + (method === 0 || method === 8 ? ": damaged" : ": packed in a way the page does not read") + ": left out");
        continue;
      }
      budget.bytes += size;
      out.push({ path: name + "/" + member, bytes: member_bytes });
    }
  }

  // A tar's members: its 512-byte headers, regular files only, within the caps.
  function untar(name, bytes, out, budget) {
    const text = (from, length) => {
      const field = bytes.subarray(from, from + length);
      const zero = field.indexOf(0);
      return new TextDecoder().decode(zero < 0 ? field : field.subarray(0, zero));
    };
    for (let at = 0; at + 512 <= bytes.length; ) {
      if (bytes.subarray(at, at + 512).every((b) => b === 0)) break;
      const size = parseInt(text(at + 124, 12).trim() || "0", 8);
      const type = String.fromCharCode(bytes[at + 156] || 48);
      const prefix = text(at + 345, 155);
      const member = (prefix ? prefix + "/" : "") + text(at, 100);
      if (!Number.isFinite(size) || size < 0) return say(name + ": damaged at byte " + at + ": the rest left out");
      const data_at = at + 512;
      if ((type === "0" || type === "\0") && !member.endsWith("/")) {
        if (data_at + size > bytes.length) return say(name + "/" + member + ": cut short: left out");
        if (size > member_cap || budget.bytes + size > total_cap) {
          past_cap(name + "/" + member, size);
        } else {
          budget.bytes += size;
          out.push({ path: name + "/" + member, bytes: bytes.slice(data_at, data_at + size) });
        }
      }
      at = data_at + Math.ceil(size / 512) * 512;
    }
  }

  // A file as the drive holds it: an archive opened into its members, anything else as it is.
  async function add_file(path, bytes, out, budget) {
    const lower = path.toLowerCase();
    try {
      if (lower.endsWith(".zip")) return await unzip(path, bytes, out, budget);
      if (lower.endsWith(".tar")) return untar(path, bytes, out, budget);
      if (lower.endsWith(".tar.gz") || lower.endsWith(".tgz")) {
        return untar(path, await inflate(bytes, "gzip"), out, budget);
      }
    } catch (error) {
      return say(path + ": damaged: left out");
    }
    if (archive_name(lower)) {
      return say(path + ": the page opens ZIP and tar archives; the desktop player opens this one: left out");
    }
    if (bytes.length > member_cap || budget.bytes + bytes.length > total_cap) {
      return past_cap(path, bytes.length);
    }
    budget.bytes += bytes.length;
    out.push({ path: path, bytes: bytes });
  }

  async function drive_of(named) {
    clear_said();
    const out = [];
    const budget = { bytes: 0 };
    // (No destructuring in these loops: the optimiser the module is built with does not take it.)
    for (const item of named) {
      if (out.length >= entry_cap) {
        say("the drive is full: " + item.path + " and what follows left out");
        break;
      }
      // A file past every cap is not read: an archive's members fit in all the drive's memory or not at all.
      const archive = /\.(zip|tar|tgz|tar\.gz)$/i.test(item.path);
      if (item.file.size > (archive ? total_cap : member_cap)) {
        past_cap(item.path, item.file.size);
        continue;
      }
      await add_file(item.path, new Uint8Array(await item.file.arrayBuffer()), out, budget);
    }
    return out;
  }

  // The entries of a dropped folder, walked with their paths.
  async function walk(entry, path, named) {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      named.push({ path: path + entry.name, file: file });
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        for (const child of batch) await walk(child, path + entry.name + "/", named);
      }
    }
  }

  async function use(named) {
    if (named.length === 0) return;
    loading = drive_of(named).then((made) => {
      files = made;
      given = true;
      wanted = null;
      loading = null;
      Module.thumbnails.show(made);
    });
    await loading;
    Module.page.choose("play");
  }

  // A file of this site, by its path from the page; null where it cannot be had.
  async function fetch_file(path) {
    const response = await fetch(path.split("/").map(encodeURIComponent).join("/"));
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  }

  // The gallery served beside the page, listed in gallery/files.json, its files asked for all at once.
  async function gallery() {
    const list = await (await fetch("gallery/files.json")).json();
    const fetched = await Promise.all(list.map((path) =>
      fetch_file("gallery/" + path).then((bytes) => (bytes ? { path: path, bytes: bytes } : null))));
    return fetched.filter((file) => file !== null);
  }

  // One piece the address names, alone on the drive, so that the player shows it at once: a path of the
  // gallery's drive as the player lists it ("#play/gallery/NAME"), or else any file of this site by
  // its path from the page. A path leading to another site is refused, as is one that cannot be had;
  // the gallery is the drive then.
  async function piece(path) {
    const listed = await (await fetch("gallery/files.json")).json();
    if (listed.includes(path)) path = "gallery/" + path;
    let url = null;
    try {
      url = new URL(path, location.href);
    } catch (error) {
      url = null;
    }
    if (url === null || url.origin !== location.origin) {
      say(path + ": the page plays files of its own site only: the gallery instead");
      return gallery();
    }
    const response = await fetch(url).catch(() => null);
    if (response === null || !response.ok) {
      say(path + ": not found on this site: the gallery instead");
      return gallery();
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    const out = [];
    await add_file(path.split("/").pop() || "piece", bytes, out, { bytes: 0 });
    return out;
  }

  // Resolves once the drive has its files: the person's, the piece the address names, or the gallery.
  function ready() {
    if (loading) return loading;
    if (files !== null) return Promise.resolve();
    clear_said();
    const asked = wanted;
    loading = (asked !== null ? piece(asked) : gallery())
      .catch(() => [])
      .then((made) => {
        loading = null;
        if (wanted !== asked) return ready(); // the address named another meanwhile
        if (files === null) files = made;
      });
    return loading;
  }

  for (const pick of [{ id: "pick-files", folder: false }, { id: "pick-folder", folder: true }]) {
    const input = document.getElementById(pick.id);
    const folder = pick.folder;
    if (!input) continue;
    input.addEventListener("change", () => {
      const named = Array.from(input.files, (file) => ({
        path: folder && file.webkitRelativePath ? file.webkitRelativePath : file.name,
        file: file,
      }));
      input.value = "";
      use(named);
    });
  }
  window.addEventListener("dragover", (event) => {
    if (Module.page.state.running === "play" || location.hash.startsWith("#play")) event.preventDefault();
  });
  window.addEventListener("drop", async (event) => {
    if (!(Module.page.state.running === "play" || location.hash.startsWith("#play"))) return;
    event.preventDefault();
    const named = [];
    for (const item of Array.from(event.dataTransfer.items)) {
      const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry) await walk(entry, "", named);
      else if (item.kind === "file") named.push({ path: item.getAsFile().name, file: item.getAsFile() });
    }
    use(named);
  });

  return {
    get files() {
      return files || [];
    },

    // Resolves once the drive has its files: the person's, the piece the address names, or the gallery.
    ready: ready,

    // The piece the address names (a path from the page), or null: the drive is laid anew for it, but
    // the person's own files stay until the address names a piece.
    name(path) {
      if (path === wanted || (path === null && given)) return;
      wanted = path;
      given = false;
      if (!loading) files = null;
    },

    said: say,
  };
})();
