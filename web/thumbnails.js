// Thumbnails of the files a person gives the player: each file's first screen, drawn by the module
// with the readers the player reads it with (web/thumbnail.cpp), in a canvas under the controls with
// its path. Files no reader takes get none.

Module.thumbnails = (function () {
  const box = document.getElementById("thumbnails");
  const most = 48; // thumbnails shown at once: a folder of thousands is listed by the player
  const largest = 4 * 1024 * 1024; // bytes a file may have for a thumbnail: a piece's, as the render tool reads

  function draw(file) {
    if (file.bytes.length > largest) return null;
    const name_size = lengthBytesUTF8(file.path) + 1;
    const name = _malloc(name_size);
    const bytes = _malloc(Math.max(1, file.bytes.length));
    const pixels = _malloc(160 * 100 * 4);
    const sizes = _malloc(8);
    try {
      stringToUTF8(file.path, name, name_size);
      HEAPU8.set(file.bytes, bytes);
      if (!_artpack_thumbnail(name, bytes, file.bytes.length, pixels, sizes, sizes + 4)) return null;
      const width = HEAP32[sizes >> 2];
      const height = HEAP32[(sizes >> 2) + 1];
      if (width <= 0 || height <= 0) return null;
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const image = new ImageData(new Uint8ClampedArray(HEAPU8.slice(pixels, pixels + width * height * 4)), width, height);
      canvas.getContext("2d").putImageData(image, 0, 0);
      canvas.setAttribute("role", "img");
      canvas.setAttribute("aria-label", file.path);
      return canvas;
    } finally {
      _free(sizes);
      _free(pixels);
      _free(bytes);
      _free(name);
    }
  }

  return {
    show(files) {
      if (!box) return;
      box.replaceChildren();
      for (const file of files.slice(0, most)) {
        const canvas = draw(file);
        if (!canvas) continue;
        const figure = document.createElement("figure");
        const caption = document.createElement("figcaption");
        caption.textContent = file.path;
        figure.append(canvas, caption);
        box.append(figure);
      }
    },
  };
})();
