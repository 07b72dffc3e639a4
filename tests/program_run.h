// Runs a program in-process on the headless host with scripted keys, keeping what a test looks at:
// the exit status, what went to a redirected standard output, and the machine at each key wait.
#pragma once

#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/headless.h"
#include "pc/machine.h"

namespace testing_support {

struct ScreenAtWait {
  pc::Video video;
  std::uint8_t attribute = 0;  // the console driver's current attribute
};

struct ProgramRun {
  int status = -1;
  std::string stdout_bytes;
  std::vector<ScreenAtWait> waits;
  pc::Video final_video;
};

inline ProgramRun run_with_keys(void (*entry)(), std::string keys, bool redirect_stdout = false) {
  ProgramRun run;
  pc::Machine machine;
  hosts::BytesKeySource source(std::move(keys));
  hosts::HeadlessHost host(source);
  host.on_wait([&run](pc::Machine& m) { run.waits.push_back({m.video(), m.console().attribute()}); });
  machine.attach(&host);
  if (redirect_stdout) {
    machine.redirect_stdout([&run](std::span<const std::uint8_t> bytes) {
      run.stdout_bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
  }
  run.status = common::run_program(machine, entry);
  run.final_video = machine.video();
  return run;
}

// The characters of one text row, columns [from, to).
inline std::string row_text(const pc::Video& v, int row, int from = 0, int to = pc::text_columns) {
  std::string s;
  for (int c = from; c < to; ++c) s += static_cast<char>(v.text_page[pc::cell_offset(row, c)]);
  return s;
}

inline std::uint8_t attr_at(const pc::Video& v, int row, int column) {
  return v.text_page[pc::cell_offset(row, column) + 1];
}

}  // namespace testing_support
