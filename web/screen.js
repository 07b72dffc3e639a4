// The PC's screen on the page: the VGA raster on the canvas and the text page as text over it.
//
// The raster comes at its own size (720x400 for text, 320x200 for mode 0x13) and is shown at 4:3, as
// large as the page allows: first enlarged by whole numbers of pixels, each pixel copied, to at least
// the size shown, then scaled smoothly down to it. So the pixels stay sharp, every edge within one
// screen pixel of where it belongs, and no pixel is wider than its neighbour.
//
// The text layer lies over the canvas in clear text, a row of text on each row of cells and a
// character on each cell, so that what a person selects there is what they see selected, and copying
// gives the characters.

const page_screen = (function () {
  const largest_prescale = 8;

  const canvas = document.getElementById("screen");
  const shown = canvas.getContext("2d", { alpha: false });
  const raster = document.createElement("canvas");
  const raster_context = raster.getContext("2d", { alpha: false });
  const enlarged = document.createElement("canvas");
  const enlarged_context = enlarged.getContext("2d", { alpha: false });
  const layer = document.getElementById("text-layer");
  const measure = document.createElement("canvas").getContext("2d");

  let has_frame = false;
  let cells = { columns: 80, rows: 25 };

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

  // The layer's font sized so that a row of cells is as wide as the screen, and its lines as high as
  // a row of cells.
  function fit_layer() {
    const box = canvas.getBoundingClientRect();
    if (box.width === 0) return;
    const family = getComputedStyle(layer).fontFamily;
    measure.font = "100px " + family;
    const advance = measure.measureText("M").width / 100 || 0.6;
    layer.style.fontSize = box.width / cells.columns / advance + "px";
    layer.style.lineHeight = box.height / cells.rows + "px";
  }

  new ResizeObserver(() => {
    draw();
    fit_layer();
  }).observe(canvas);

  return {
    show(pixels, width, height) {
      if (raster.width !== width || raster.height !== height) {
        raster.width = width;
        raster.height = height;
      }
      const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
      raster_context.putImageData(new ImageData(data, width, height), 0, 0);
      has_frame = true;
      draw();
    },

    showText(text, columns, rows) {
      if (columns !== cells.columns || rows !== cells.rows) {
        cells = { columns: columns, rows: rows };
        fit_layer();
      }
      if (layer.textContent !== text) layer.textContent = text;
    },

    // The text's rows as lines.
    lines() {
      return layer.textContent.split("\n");
    },

    // A black screen and no text, until a program shows its own.
    clear() {
      has_frame = false;
      shown.fillStyle = "#000";
      shown.fillRect(0, 0, canvas.width, canvas.height);
      layer.textContent = "";
    },
  };
})();
