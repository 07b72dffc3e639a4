#include "hosts/web/run.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/drive/files.h"
#include "hosts/web/host.h"
#include "hosts/web/page.h"
#include "hosts/web/sound.h"
#include "pc/machine.h"

namespace hosts::web {

namespace {

// clang-format off
// The name of the program the page wants run next, once it wants one.
EM_ASYNC_JS(void, page_await_choice, (char* name, int size), {
  stringToUTF8(await Module.page.awaitChoice(), name, size);
});

EM_JS(void, page_program_started, (const char* name), {
  Module.page.programStarted(UTF8ToString(name));
});

EM_JS(void, page_program_ended, (const char* name, int status), {
  Module.page.programEnded(UTF8ToString(name), status);
});

// The files for the drive (web/drive.js), one at a time, and the line speed asked for (web/speed.js).
EM_JS(int, page_drive_files, (), { return Module.drive.files.length; });
EM_JS(int, page_drive_file_size, (int i), { return Module.drive.files[i].bytes.length; });
EM_JS(int, page_drive_file_path_size, (int i), { return lengthBytesUTF8(Module.drive.files[i].path) + 1; });
EM_JS(void, page_drive_file, (int i, char* path, int path_size, unsigned char* bytes), {
  stringToUTF8(Module.drive.files[i].path, path, path_size);
  HEAPU8.set(Module.drive.files[i].bytes, bytes);
});
EM_JS(int, page_drive_baud, (), { return Module.speed.start(); });
EM_JS(void, page_drive_said, (const char* line), { Module.drive.said(UTF8ToString(line)); });
EM_JS(void, page_drive_left_out, (int i), {
  const file = Module.drive.files[i];
  Module.drive.said(file.path + ": " + file.bytes.length.toLocaleString("en") +
                    " bytes, more than the page's memory holds: left out");
});
// clang-format on

// What a program needs of the module's memory beside the drive: the largest file the player reads, the
// reader's canvas and the raster.
constexpr std::size_t working_bytes = 64u << 20;

// Whether the module's memory can take `bytes` more beside a program's working memory: it grows to
// what the browser allows (web/CMakeLists.txt), and a file the page could not hold would abort the
// module where the drive is laid out. Asked with malloc, which answers null where memory cannot grow;
// what it took stays with the allocator for the drive's files.
bool memory_takes(std::size_t bytes) {
  // Volatile: a block freed unused, and the null test on it, are otherwise optimised away.
  void* volatile probe = std::malloc(bytes + working_bytes);
  const bool taken = probe != nullptr;
  std::free(probe);
  return taken;
}

// The page's files as the program's drive, what was left out said on the page.
std::shared_ptr<hosts::DriveTree> page_drive() {
  std::vector<hosts::NamedFile> files;
  int count = page_drive_files();
  std::size_t total = 0;
  for (int i = 0; i < count; ++i) total += static_cast<std::size_t>(page_drive_file_size(i));
  // The last files given are left out until the rest fit.
  while (count > 0 && !memory_takes(total)) {
    --count;
    total -= static_cast<std::size_t>(page_drive_file_size(count));
    page_drive_left_out(count);
  }
  for (int i = 0; i < count; ++i) {
    hosts::NamedFile f;
    std::string path(static_cast<std::size_t>(page_drive_file_path_size(i)), '\0');
    f.bytes.resize(static_cast<std::size_t>(page_drive_file_size(i)));
    page_drive_file(i, path.data(), static_cast<int>(path.size()), f.bytes.data());
    path.resize(path.find('\0'));
    f.path = std::move(path);
    files.push_back(std::move(f));
  }
  hosts::FilesDrive made = hosts::drive_of_files(std::move(files));
  for (const auto& line : made.lines) page_drive_said(line.c_str());
  return made.drive;
}

}  // namespace

void run_page(std::span<const Program> programs) {
  JsPage page;
  for (;;) {
    std::array<char, 32> chosen{};
    page_await_choice(chosen.data(), static_cast<int>(chosen.size()));
    const auto program = std::find_if(programs.begin(), programs.end(),
                                      [&](const Program& p) { return p.name == chosen.data(); });
    if (program == programs.end()) continue;  // the page offers only these

    const std::string name(program->name);
    auto machine = std::make_unique<pc::Machine>();
    if (program->drive_tail) {
      machine->mount(page_drive());
      machine->set_command_tail(program->drive_tail(static_cast<std::uint32_t>(page_drive_baud())));
    }
    WebHost host(page, program->bar);
    // Always made and handed over: whether the page plays it is the page's (web/sound.js).
    PageSound sound(page);
    host.hear(&sound);
    machine->attach(&host);
    page_program_started(name.c_str());
    const int status = common::run_program(*machine, program->entry);
    machine->attach(nullptr);
    host.hear(nullptr);
    // Only a program that ended by itself leaves its last screen, as on the PC.
    if (status != pc::break_status) host.show_final(*machine);
    page_program_ended(name.c_str(), status);
  }
}

}  // namespace hosts::web
