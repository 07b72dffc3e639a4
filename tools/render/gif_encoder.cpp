#include "tools/render/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/shown_name.h"
#include "tools/render/gif_lzw.h"

namespace render_tool {

namespace {

using pc::timing::Nanoseconds;

// The shortest frame a GIF may ask for and be shown as asked: browsers slow down anything shorter.
constexpr long shortest_gif_frame = 2;

// giflib's writer into memory.
int append_output(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + n);
  return n;
}

[[noreturn]] void fail_with(const std::filesystem::path& path, int error) {
  const char* why = GifErrorString(error);
  throw std::runtime_error(hosts::shown_name(path.string()) + ": cannot write the GIF" +
                           (why ? std::string(": ") + why : ""));
}

// A colour table as giflib takes it: the colours, then black to a power of two of entries (2 to 256).
struct ColourTable {
  std::vector<render::Rgb8> colours;
  int entries() const {
    int n = 2;
    while (n < static_cast<int>(colours.size())) n *= 2;
    return n;
  }
  // Made for giflib; the caller frees it.
  ColorMapObject* map() const {
    std::vector<GifColorType> table(static_cast<std::size_t>(entries()));
    for (std::size_t i = 0; i < colours.size(); ++i) table[i] = {colours[i].r, colours[i].g, colours[i].b};
    ColorMapObject* made = GifMakeMapObject(entries(), table.data());
    if (made == nullptr) throw std::bad_alloc();
    return made;
  }
};

// One form a frame may be written in: the indices of a rectangle of the canvas, row by row, into its own
// colour table or into the file's, and the index left transparent (or none).
struct FrameForm {
  bool own_table = true;
  ColourTable table;  // its own (the transparent index may lie past it: a decoder never looks it up)
  std::vector<GifPixelType> pixels;
  std::vector<GifPixelType> either;  // what each pixel may be written as instead (gif_lzw.h), or none
  int transparent = NO_TRANSPARENT_COLOR;
};

struct Rectangle {
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
};

// The image block of one form: its descriptor, its colour table and its pixels' LZW code (gif_lzw.h).
std::vector<std::uint8_t> image_block(const ColourTable& file_table, const Rectangle& r,
                                      const FrameForm& form, const LzwClearing& clearing) {
  const bool own = form.own_table;
  const int entries = own ? form.table.entries() : file_table.entries();
  const int bits = std::countr_zero(static_cast<unsigned>(entries));
  // The codes need only cover the indices the pixels use (a frame in the file's table may use a few of
  // its first entries), and so may be narrower than the table's.
  int widest = 0;
  for (const GifPixelType i : form.pixels) widest = std::max<int>(widest, i);
  for (const GifPixelType i : form.either) widest = std::max<int>(widest, i);
  const int code_bits = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(widest))));
  std::vector<std::uint8_t> block{0x2C};
  for (const int v : {r.left, r.top, r.width, r.height}) {
    block.push_back(static_cast<std::uint8_t>(v));
    block.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  // A table of its own or none, not interlaced.
  block.push_back(own ? static_cast<std::uint8_t>(0x80 | (bits - 1)) : 0);
  if (own) {
    for (int i = 0; i < entries; ++i) {
      const render::Rgb8 c = i < static_cast<int>(form.table.colours.size())
                                 ? form.table.colours[static_cast<std::size_t>(i)]
                                 : render::Rgb8{};
      block.insert(block.end(), {c.r, c.g, c.b});
    }
  }
  const std::vector<std::uint8_t> code = gif_lzw(form.pixels, code_bits, form.either, clearing);
  block.insert(block.end(), code.begin(), code.end());
  return block;
}

// A frame's canvas in RGB, the one before it (empty for the first), and its pixels' indices in the raster.
struct Pictures {
  std::vector<render::Rgb8> now;
  std::vector<render::Rgb8> shown;
  std::vector<std::uint16_t> source;
};

class GifEncoder final : public AnimationEncoder {
 public:
  GifEncoder(AtomicFile& file, const Canvas& canvas) : file_(file), canvas_(canvas) {
    // The file's colour table: the colours the screen was shown in the longest, each once.
    for (const render::Rgb8& c : canvas.colours) {
      if (std::find(table_.colours.begin(), table_.colours.end(), c) == table_.colours.end())
        table_.colours.push_back(c);
    }
    int error = 0;
    gif_ = EGifOpen(&out_, append_output, &error);
    if (gif_ == nullptr) fail(error);
    EGifSetGifVersion(gif_, true);
    ColorMapObject* map = table_.colours.empty() ? nullptr : table_.map();
    const int status = EGifPutScreenDesc(gif_, canvas.width, canvas.height, 8, 0, map);
    GifFreeMapObject(map);
    check(status);
    // Played round and round, as shared animations are.
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType forever[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif_, sizeof netscape, netscape));
    check(EGifPutExtensionBlock(gif_, sizeof forever, forever));
    check(EGifPutExtensionTrailer(gif_));
  }
  ~GifEncoder() override {
    for (Making& m : making_) m.frame.wait();  // the threads end before what they read
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // A shot starts a frame of its own when it comes 2/100 s or more after the frame before; otherwise it
  // takes that frame's place in the picture, from the frame's start.
  void add(const Shot& shot) override {
    const long at = centiseconds(shot.at);
    if (have_pending_ && at - pending_at_ < shortest_gif_frame) {
      pending_ = shot;
      return;
    }
    if (have_pending_) queue(at - pending_at_);
    pending_ = shot;
    pending_at_ = at;
    have_pending_ = true;
  }

  void finish(Nanoseconds ends) override {
    if (have_pending_) queue(std::max(shortest_gif_frame, centiseconds(ends) - pending_at_));
    while (!making_.empty()) write_made();
    int error = 0;
    GifFileType* gif = std::exchange(gif_, nullptr);
    if (EGifCloseFile(gif, &error) != GIF_OK) fail(error);
    flush();
  }

 private:
  long centiseconds(Nanoseconds at) { return std::lround(static_cast<double>(since_first_(at)) / 1e7); }

  // The rectangle of the canvas that changed since the frame before (all of it for the first frame).
  Rectangle changed_rectangle(const Pictures& p) const {
    const int width = canvas_.width;
    int left = width, top = canvas_.height, right = -1, bottom = -1;
    for (int y = 0; y < canvas_.height; ++y) {
      const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      if (!p.shown.empty() && std::equal(&p.now[row], &p.now[row] + width, &p.shown[row])) continue;
      for (int x = 0; x < width; ++x) {
        if (p.shown.empty() ||
            p.now[row + static_cast<std::size_t>(x)] != p.shown[row + static_cast<std::size_t>(x)]) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      top = std::min(top, y);
      bottom = y;
    }
    if (right < 0) return {};  // nothing changed: one pixel keeps the frame's time
    return {left, top, right - left + 1, bottom - top + 1};
  }

  // What becomes of the pixels of the rectangle that stayed as they were: drawn again; left transparent;
  // or either, as the code finds best (gif_lzw.h), starting from transparent for all but the runs of the
  // colour of a changed pixel beside them (which then goes on through them). Measured on the three
  // programs' runs, leaving out any of the three makes the intro's GIF larger than gif optimisers make it,
  // and starting `either` from transparent for all of them as well saves 0.005% more for a third more time.
  enum class Kept { drawn, transparent, either };

  // The rectangle in a colour table of its own of only the colours it draws, the transparent index the
  // first past them.
  FrameForm own_form(const Pictures& p, const Rectangle& r, Kept kept) const {
    FrameForm form;
    std::vector<render::Rgb8>& colours = form.table.colours;
    const auto w = static_cast<std::size_t>(r.width);
    form.pixels.resize(w * static_cast<std::size_t>(r.height));
    const bool either = kept == Kept::either;
    std::vector<bool> see_through(kept == Kept::drawn ? 0 : form.pixels.size());
    std::vector<bool> may_show(either ? form.pixels.size() : 0);  // stayed: may be drawn or not
    std::vector<bool> stayed(w);
    std::array<int, 257> entry_of;
    entry_of.fill(-1);
    std::size_t n = 0;
    for (int y = r.top; y < r.top + r.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas_.width) +
                              static_cast<std::size_t>(r.left);
      const render::Rgb8* now = &p.now[row];
      const std::uint16_t* source = &p.source[row];
      for (std::size_t x = 0; x < w; ++x) stayed[x] = kept != Kept::drawn && now[x] == p.shown[row + x];
      if (either) {
        for (std::size_t x = 0; x < w; ++x) may_show[n + x] = stayed[x];
      }
      if (kept == Kept::either) {
        for (std::size_t x = 0; x < w;) {
          if (!stayed[x]) {
            ++x;
            continue;
          }
          std::size_t end = x;
          while (end < w && stayed[end] && now[end] == now[x]) ++end;
          const bool left = x > 0 && !stayed[x - 1] && now[x - 1] == now[x];
          const bool right = end < w && !stayed[end] && now[end] == now[x];
          if (left || right)
            std::fill(stayed.begin() + static_cast<std::ptrdiff_t>(x),
                      stayed.begin() + static_cast<std::ptrdiff_t>(end), false);
          x = end;
        }
      }
      for (std::size_t x = 0; x < w; ++x, ++n) {
        if (stayed[x]) {
          see_through[n] = true;
          if (!either) continue;  // a pixel that may be written either way needs its colour's entry
        }
        // The colour's entry, by the pixel's index in the raster: found or added the first time.
        int& entry = entry_of[source[x]];
        if (entry < 0) {
          const auto found = std::find(colours.begin(), colours.end(), now[x]);
          entry = static_cast<int>(found - colours.begin());
          if (found == colours.end()) colours.push_back(now[x]);
        }
        form.pixels[n] = static_cast<GifPixelType>(entry);
      }
    }
    if (kept != Kept::drawn) {
      form.transparent = static_cast<int>(colours.size());
      const auto transparent = static_cast<GifPixelType>(form.transparent);
      if (either) form.either = form.pixels;
      for (std::size_t i = 0; i < see_through.size(); ++i) {
        if (see_through[i])
          form.pixels[i] = transparent;  // its colour stays the alternative
        else if (either && may_show[i])
          form.either[i] = transparent;
      }
    }
    return form;
  }

  // The same form in the file's colour table, where the table has all its colours (and an entry none of
  // them takes, for the transparent one): the frame then needs no table of its own.
  std::optional<FrameForm> in_file_table(const FrameForm& own) const {
    if (table_.colours.empty()) return std::nullopt;
    std::array<int, 256> index_of{};
    std::vector<bool> taken(256);
    for (std::size_t i = 0; i < own.table.colours.size(); ++i) {
      const auto found = std::find(table_.colours.begin(), table_.colours.end(), own.table.colours[i]);
      if (found == table_.colours.end()) return std::nullopt;
      index_of[i] = static_cast<int>(found - table_.colours.begin());
      taken[static_cast<std::size_t>(index_of[i])] = true;
    }
    FrameForm form;
    form.own_table = false;
    if (own.transparent != NO_TRANSPARENT_COLOR) {
      const auto free = std::find(taken.begin(), taken.end(), false);
      if (free == taken.end()) return std::nullopt;
      form.transparent = static_cast<int>(free - taken.begin());
      index_of[static_cast<std::size_t>(own.transparent)] = form.transparent;
    }
    form.pixels.resize(own.pixels.size());
    for (std::size_t i = 0; i < own.pixels.size(); ++i)
      form.pixels[i] = static_cast<GifPixelType>(index_of[own.pixels[i]]);
    form.either.resize(own.either.size());
    for (std::size_t i = 0; i < own.either.size(); ++i)
      form.either[i] = static_cast<GifPixelType>(index_of[own.either[i]]);
    return form;
  }

  // Each pixel of the canvas by its index in the shot's raster, 256 for the black around it.
  std::vector<std::uint16_t> indices_of(const Shot& shot) const {
    const render::Image& image = shot.image;
    const int scale = canvas_.scale;
    std::vector<std::uint16_t> source(
        static_cast<std::size_t>(canvas_.width) * static_cast<std::size_t>(canvas_.height), 256);
    for (int y = 0; y < image.height * scale; ++y) {
      std::uint16_t* row =
          &source[static_cast<std::size_t>(shot.y + y) * static_cast<std::size_t>(canvas_.width) +
                  static_cast<std::size_t>(shot.x)];
      for (int x = 0; x < image.width * scale; ++x) row[x] = image.index_at(x / scale, y / scale);
    }
    return source;
  }

  // A frame written: its image block, and the transparent index its control block names.
  struct Written {
    std::vector<std::uint8_t> block;
    int transparent = NO_TRANSPARENT_COLOR;
  };

  // Each frame is written in the smallest of the forms a decoder shows alike, as gif optimisers do: the
  // rectangle that changed since the frame before, whole or with the pixels that stayed left
  // transparent (all of them, or as the code finds best, gif_lzw.h), each in a colour table of only the
  // colours it draws (2 to 256 entries: as few index bits as it needs, the transparent index past them)
  // or, where the file's table has them, in that and no table of its own; each coded with two ways of
  // giving up a full code table, as neither does best on every frame. The smallest is kept, the first of
  // equals. What a decoder shows after a frame is its shot's canvas whatever the form, so the frames are made
  // apart, several at once, each from its shot and the one before.
  Written write_frame(const Shot* before, const Shot& shot) const {
    Pictures p;
    compose(canvas_, shot, p.now);
    if (before != nullptr) compose(canvas_, *before, p.shown);
    p.source = indices_of(shot);
    const Rectangle r = changed_rectangle(p);
    std::vector<FrameForm> forms;
    for (const Kept kept : {Kept::drawn, Kept::transparent, Kept::either}) {
      if (kept != Kept::drawn && before == nullptr) break;
      forms.push_back(own_form(p, r, kept));
    }
    std::erase_if(forms,
                  [](const FrameForm& f) { return f.table.colours.size() > 256 || f.transparent > 255; });
    const std::size_t owned = forms.size();
    for (std::size_t i = 0; i < owned; ++i) {
      if (auto in_file = in_file_table(forms[i])) forms.push_back(std::move(*in_file));
    }
    static constexpr LzwClearing clearings[] = {{256, 0.95}, {512, 1.0}};
    Written written;
    for (const FrameForm& form : forms) {
      for (const LzwClearing& clearing : clearings) {
        std::vector<std::uint8_t> block = image_block(table_, r, form, clearing);
        if (written.block.empty() || block.size() < written.block.size()) {
          written.block = std::move(block);
          written.transparent = form.transparent;
        }
      }
    }
    return written;
  }

  // The frame of the pending shot, shown for `delay`, made on a thread of its own; the frames made are
  // written in order, as many made at once as there are processors.
  void queue(long delay) {
    auto shot = std::make_shared<const Shot>(pending_);
    std::shared_ptr<const Shot> before = std::exchange(last_, shot);
    making_.push_back({delay, std::async(std::launch::async,
                                         [this, before, shot] { return write_frame(before.get(), *shot); })});
    if (making_.size() >= std::max(2u, std::thread::hardware_concurrency())) write_made();
  }

  // The oldest frame made, written.
  void write_made() {
    Making next = std::move(making_.front());
    making_.pop_front();
    const Written written = next.frame.get();
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(std::min(next.delay, 65535L));
    control.TransparentColor = written.transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
    out_.insert(out_.end(), written.block.begin(), written.block.end());
    flush();
  }

  void flush() {
    file_.write(out_, "cannot write the GIF");
    out_.clear();
  }
  void check(int status) {
    if (status != GIF_OK) fail(gif_ ? gif_->Error : 0);
  }
  [[noreturn]] void fail(int error) { fail_with(file_.target(), error); }

  AtomicFile& file_;
  Canvas canvas_;
  ColourTable table_;              // the file's
  std::vector<std::uint8_t> out_;  // written by giflib, not yet in the file
  GifFileType* gif_ = nullptr;
  // The frames being made, oldest first, and the last shot queued, which the next frame is made over.
  struct Making {
    long delay = 0;
    std::future<Written> frame;
  };
  std::deque<Making> making_;
  std::shared_ptr<const Shot> last_;
  Shot pending_;
  long pending_at_ = 0;
  bool have_pending_ = false;
  SinceFirstShot since_first_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> open_gif_encoder(AtomicFile& file, const Canvas& canvas) {
  return std::make_unique<GifEncoder>(file, canvas);
}

}  // namespace render_tool
