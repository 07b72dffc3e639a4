#include "hosts/drive/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "hosts/owned.h"
#include "hosts/shown_name.h"

namespace hosts {

namespace {

using Archive = Owned<archive, archive_read_free>;

std::string mib(std::uint64_t bytes) {
  return std::to_string((bytes + mebibyte - 1) / mebibyte) + " MiB";
}

constexpr std::size_t chunk_bytes = 64 * 1024;

// What an archive's bytes come from: a host file or bytes in memory, read in order and seekable (ZIP's
// and 7z's directories are at the end).
class RawSource {
 public:
  explicit RawSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit RawSource(int fd) : fd_(fd) {}
  ~RawSource() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawSource(const RawSource&) = delete;
  RawSource& operator=(const RawSource&) = delete;

  // The next bytes, none at the end, -1 on a read error.
  long read(const void** out) {
    if (fd_ < 0) {
      const std::size_t n = std::min(chunk_bytes, bytes_.size() - std::min(position_, bytes_.size()));
      *out = bytes_.data() + position_;
      position_ += n;
      return static_cast<long>(n);
    }
    const ssize_t n = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(position_));
    if (n < 0) return -1;
    *out = buffer_.data();
    position_ += static_cast<std::uint64_t>(n);
    return static_cast<long>(n);
  }
  std::int64_t seek(std::int64_t offset, int whence) {
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(position_);
    if (whence == SEEK_END) base = static_cast<std::int64_t>(size());
    if (base + offset < 0) return ARCHIVE_FATAL;
    position_ = static_cast<std::uint64_t>(base + offset);
    return static_cast<std::int64_t>(position_);
  }
  // The first bytes, for telling the stream's kind, without moving.
  std::size_t peek(std::span<std::uint8_t> into) const {
    if (fd_ < 0) {
      const std::size_t n = std::min(into.size(), bytes_.size());
      if (n > 0)
        std::memcpy(into.data(), bytes_.data(), n);  // an empty member's bytes may be no memory at all
      return n;
    }
    const ssize_t n = ::pread(fd_, into.data(), into.size(), 0);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
  }

 private:
  std::uint64_t size() const {
    if (fd_ < 0) return bytes_.size();
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  }
  std::span<const std::uint8_t> bytes_;
  int fd_ = -1;
  std::uint64_t position_ = 0;
  std::array<std::uint8_t, chunk_bytes> buffer_{};
};

// Whether the bytes begin a stream liblzma decodes here: xz, lzip, or LZMA's own (".lzma"), which has
// no mark and is told by its header as the tools that write it fill it: properties under 225, a
// dictionary of 2^n or 2^n + 2^(n-1) bytes, a size either unknown or under 2^48.
bool decoded_here(std::span<const std::uint8_t> head) {
  static constexpr std::uint8_t xz[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};
  static constexpr std::uint8_t lzip[] = {'L', 'Z', 'I', 'P'};
  if (head.size() >= sizeof xz && std::equal(std::begin(xz), std::end(xz), head.begin())) return true;
  if (head.size() >= sizeof lzip && std::equal(std::begin(lzip), std::end(lzip), head.begin())) return true;
  if (head.size() < 13 || head[0] >= 225) return false;
  std::uint32_t dictionary = 0;
  for (int i = 4; i >= 1; --i) dictionary = (dictionary << 8) | head[static_cast<std::size_t>(i)];
  const auto power = [](std::uint32_t d) { return d != 0 && (d & (d - 1)) == 0; };
  if (dictionary < 4096 || !(power(dictionary) || power(dictionary - (dictionary & -dictionary))))
    return false;
  const bool unknown =
      std::all_of(head.begin() + 5, head.begin() + 13, [](std::uint8_t b) { return b == 0xFF; });
  return unknown || std::all_of(head.begin() + 11, head.begin() + 13, [](std::uint8_t b) { return b == 0; });
}

// The source as libarchive reads it: raw, or through liblzma within the caps, with what a compressed
// stream unpacked counted against its cap either way.
class Source {
 public:
  Source(RawSource& raw, const DriveCaps& caps) : raw_(raw), caps_(caps) {
    std::array<std::uint8_t, 16> head{};
    const std::size_t n = raw.peek(head);
    if (!decoded_here(std::span(head).first(n))) return;
    lzma_ = true;
    if (lzma_auto_decoder(&stream_, caps.decoder_bytes, LZMA_CONCATENATED) != LZMA_OK) failure_ = "no memory";
  }
  ~Source() { lzma_end(&stream_); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  void attach(archive* a) {
    archive_ = a;
    archive_read_set_callback_data(a, this);
    archive_read_set_read_callback(a, [](archive*, void* self, const void** out) -> la_ssize_t {
      return static_cast<Source*>(self)->read(out);
    });
    if (!lzma_) {
      archive_read_set_seek_callback(a,
                                     [](archive*, void* self, la_int64_t offset, int whence) -> la_int64_t {
                                       return static_cast<Source*>(self)->raw_.seek(offset, whence);
                                     });
    }
  }

  // Why the stream was stopped short, when a cap stopped it rather than damage.
  const std::string& over_cap() const { return over_cap_; }

 private:
  la_ssize_t read(const void** out) {
    if (!failure_.empty()) return fail(failure_);
    if (!lzma_) {
      // libarchive's own decompression: what it has unpacked is the position of the stream it reads.
      if (archive_filter_count(archive_) > 1 &&
          static_cast<std::uint64_t>(archive_filter_bytes(archive_, 0)) > caps_.unpacked_bytes)
        return unpacked_too_much();
      return raw_.read(out);
    }
    stream_.next_out = decoded_.data();
    stream_.avail_out = decoded_.size();
    while (stream_.avail_out == decoded_.size()) {
      if (stream_.avail_in == 0 && !raw_end_) {
        const void* in = nullptr;
        const long n = raw_.read(&in);
        if (n < 0) return fail("unreadable");
        raw_end_ = n == 0;
        stream_.next_in = static_cast<const std::uint8_t*>(in);
        stream_.avail_in = static_cast<std::size_t>(n);
      }
      const lzma_ret status = lzma_code(&stream_, raw_end_ ? LZMA_FINISH : LZMA_RUN);
      if (status == LZMA_STREAM_END) break;
      if (status == LZMA_MEMLIMIT_ERROR) {
        over_cap_ = "its stream asks for " + mib(lzma_memusage(&stream_)) + " to decode, over the " +
                    mib(caps_.decoder_bytes) + " a decoder may have";
        return fail(over_cap_);
      }
      if (status != LZMA_OK) return fail(status == LZMA_BUF_ERROR ? "cut short" : "a damaged stream");
    }
    if (stream_.total_out > caps_.unpacked_bytes) return unpacked_too_much();
    *out = decoded_.data();
    return static_cast<la_ssize_t>(decoded_.size() - stream_.avail_out);
  }
  la_ssize_t unpacked_too_much() {
    over_cap_ = "it unpacks to more than the " + mib(caps_.unpacked_bytes) + " an archive may";
    return fail(over_cap_);
  }
  la_ssize_t fail(const std::string& why) {
    archive_set_error(archive_, EFBIG, "%s", why.c_str());
    return ARCHIVE_FATAL;
  }

  RawSource& raw_;
  const DriveCaps& caps_;
  archive* archive_ = nullptr;
  bool lzma_ = false;
  bool raw_end_ = false;
  lzma_stream stream_ = LZMA_STREAM_INIT;
  std::array<std::uint8_t, chunk_bytes> decoded_{};
  std::string failure_;
  std::string over_cap_;
};

// What libarchive says is wrong with the archive, as the drive's lines say it.
std::string damage(archive* a) {
  const char* why = archive_error_string(a);
  return std::string("a damaged archive (") + (why ? why : "unreadable") + ")";
}

class Reader {
 public:
  Reader(archive* a, const Source& source, const std::string& shown, DriveNode& folder, DriveBuilder& builder)
      : a_(a), source_(source), shown_(shown), folder_(folder), builder_(builder) {}

  // False when the archive is damaged.
  bool read_all() {
    for (;;) {
      archive_entry* entry = nullptr;
      const int status = archive_read_next_header(a_, &entry);
      if (status == ARCHIVE_EOF) return true;
      if (status < ARCHIVE_WARN) return damaged();
      if (!member(entry)) return false;
    }
  }

 private:
  // What was read before the damage stays; the line says where the archive broke off.
  bool damaged() {
    const std::string what = source_.over_cap().empty() ? damage(a_) : source_.over_cap();
    if (folder_.children.empty()) {
      builder_.line(shown_, what + ": left out");
    } else {
      builder_.line(shown_, what + ": what follows " + shown_name(last_) + " left out");
    }
    return false;
  }
  void leave_out(const std::string& member, const std::string& why) {
    builder_.line(shown_, shown_name(member) + " " + why + ": left out");
  }
  std::string member_shown(const std::string& member) const { return shown_ + "/" + member; }

  bool member(archive_entry* entry) {
    const char* path = archive_entry_pathname_utf8(entry);
    if (!path) path = archive_entry_pathname(entry);
    const std::string member = path ? path : "";
    const auto names = member_names(member);
    if (!names) {
      leave_out(member, "climbs out of the archive");
      return true;
    }
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      if (!names->empty()) builder_.folder_at(folder_, 0, *names, member_shown(member));
      return true;
    }
    if (type != AE_IFREG || archive_entry_hardlink(entry)) {
      leave_out(member, "is no file");
      return true;
    }
    if (names->empty()) {
      leave_out(member.empty() ? "\"\"" : member, "has no name");
      return true;
    }
    const std::uint64_t cap = builder_.caps().member_bytes;
    if (archive_entry_size_is_set(entry) && static_cast<std::uint64_t>(archive_entry_size(entry)) > cap) {
      leave_out(member, "claims " + mib(static_cast<std::uint64_t>(archive_entry_size(entry))) +
                            ", over the " + mib(cap) + " a member may have");
      return true;
    }
    // The size a header claims may be absent or untrue: the bytes themselves are counted against the caps.
    Bytes bytes;
    std::array<std::uint8_t, chunk_bytes> chunk{};
    for (;;) {
      const la_ssize_t n = archive_read_data(a_, chunk.data(), chunk.size());
      if (n < 0) return damaged();
      if (n == 0) break;
      const auto count = static_cast<std::size_t>(n);
      if (bytes.size() + count > cap) {
        leave_out(member, "holds more than the " + mib(cap) + " a member may have");
        return true;
      }
      if (bytes.size() + count > builder_.archive_bytes_left()) {
        leave_out(member, "would pass the " + mib(builder_.caps().archive_bytes) + " all archives may hold");
        return true;
      }
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    if (is_archive_name(names->back())) {
      // An archive inside this one (a pack's ZIP in a year's ZIP) is a folder too, read from the bytes
      // just read, to the depth the caps allow; deeper, it stays a file.
      if (builder_.archives_open() < builder_.caps().archives_deep) {
        DriveNode* parent =
            builder_.folder_at(folder_, 0, std::span(*names).first(names->size() - 1), member_shown(member));
        if (!parent) return true;
        builder_.add_archive_bytes(*parent, names->back(), bytes, member_shown(member));
        last_ = member;
        return true;
      }
      builder_.line(member_shown(member), "an archive inside " + std::to_string(builder_.archives_open()) +
                                              " others, as deep as archives are opened: kept as a file");
    }
    const std::uint64_t held = bytes.size();
    if (builder_.add_file_at(folder_, 0, *names, DriveTree::file({}, std::move(bytes)),
                             member_shown(member))) {
      builder_.hold_member(held);
      last_ = member;
    }
    return true;
  }

  archive* a_;
  const Source& source_;
  const std::string& shown_;
  DriveNode& folder_;
  DriveBuilder& builder_;
  std::string last_;  // the last member read whole
};

// Every filter libarchive has but the ones liblzma decodes here, within the caps.
void support_filters(archive* a) {
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_compress(a);
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_grzip(a);
  archive_read_support_filter_lrzip(a);
  archive_read_support_filter_lz4(a);
  archive_read_support_filter_lzop(a);
  archive_read_support_filter_rpm(a);
  archive_read_support_filter_uu(a);
  archive_read_support_filter_zstd(a);
}

// The formats the drive opens, as archive_names.cpp names their files: ZIP, LHA, RAR (both kinds), 7z,
// CAB, ISO 9660 and tar (and an empty file, an archive with nothing in it).
void support_formats(archive* a) {
  archive_read_support_format_zip(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_iso9660(a);
  archive_read_support_format_tar(a);
  archive_read_support_format_empty(a);
}

bool read_archive(RawSource& raw, const std::string& shown, DriveNode& folder, DriveBuilder& builder) {
  const Archive a(archive_read_new());
  support_filters(a.get());
  support_formats(a.get());
  Source source(raw, builder.caps());
  source.attach(a.get());
  if (archive_read_open1(a.get()) != ARCHIVE_OK) {
    builder.line(shown, (source.over_cap().empty() ? damage(a.get()) : source.over_cap()) + ": left out");
    return false;
  }
  // A damaged archive keeps the members read before the damage; one damaged from the start is no folder.
  return Reader(a.get(), source, shown, folder, builder).read_all() || !folder.children.empty();
}

class Libarchive final : public ArchiveOpener {
 public:
  bool open_file(const std::filesystem::path& path, const std::string& shown, DriveNode& folder,
                 DriveBuilder& builder) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      builder.line(shown, std::string("unreadable (") + std::strerror(errno) + "): left out");
      return false;
    }
    RawSource raw(fd);
    return read_archive(raw, shown, folder, builder);
  }
  bool open_bytes(std::span<const std::uint8_t> bytes, const std::string& shown, DriveNode& folder,
                  DriveBuilder& builder) override {
    RawSource raw(bytes);
    return read_archive(raw, shown, folder, builder);
  }
};

}  // namespace

ArchiveOpener& libarchive_opener() {
  static Libarchive opener;
  return opener;
}

}  // namespace hosts
