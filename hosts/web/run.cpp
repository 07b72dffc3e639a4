#include "hosts/web/run.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "common/platform.h"
#include "hosts/web/host.h"
#include "hosts/web/page.h"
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
// clang-format on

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
    WebHost host(page, program->bar);
    machine->attach(&host);
    page_program_started(name.c_str());
    const int status = common::run_program(*machine, program->entry);
    machine->attach(nullptr);
    // Only a program that ended by itself leaves its last screen, as on the PC.
    if (status != pc::break_status) host.show_final(*machine);
    page_program_ended(name.c_str(), status);
  }
}

}  // namespace hosts::web
