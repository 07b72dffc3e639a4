// A program's run on the headless host: a picture at each key wait and at its end, or a recording.
#include <cctype>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>

#include "advert/advert.h"
#include "common/platform.h"
#include "hosts/headless.h"
#include "hosts/shown_name.h"
#include "intro/intro.h"
#include "play/launch.h"
#include "play/play.h"
#include "tools/render/jobs.h"
#include "tools/render/keys.h"
#include "tools/render/picture.h"
#include "tools/render/recording.h"
#include "viewer/viewer.h"

namespace render_tool {

namespace {

using Entry = void (*)();
const std::map<std::string, Entry> programs = {
    {"viewer", viewer::program},
    {"advert", advert::program},
    {"intro", intro::program},
    {"play", play::program},
};

// The machine as the program expects to find it: for the player, the drive of the paths given and the
// line speed. What the drive leaves out goes to standard error, as the player itself says it.
std::function<void(pc::Machine&)> set_up_for(const Options& o) {
  if (o.program != player) return {};
  play_host::Prepared prepared = play_host::prepare({o.files, o.baud, o.look.rules == art::AnsiRules::dos});
  if (o.art_alone && !o.hints) prepared.command_tail += " " + std::string(play::no_hints_switch);
  for (const auto& line : prepared.lines) std::cerr << tool_name() << ": " << line << "\n";
  if (prepared.empty) throw std::runtime_error("nothing for the player to show");
  // One drive for every run: the recording runs the program twice.
  return [prepared = std::move(prepared)](pc::Machine& m) { prepared.ready(m); };
}

}  // namespace

int render_program(const Options& o) {
  const auto program = programs.find(o.program);
  if (program == programs.end()) throw Usage{"no program named " + hosts::shown_name(o.program)};
  const std::string keys = render_tool::parse_keys(o.keys);
  const auto set_up = set_up_for(o);
  if (!o.record.empty()) {
    render_tool::RecordOptions recording = o.recording;
    recording.set_up = set_up;
    const auto made = render_tool::record_program(program->second, keys, o.record, recording);
    if (!made.sound.empty()) std::cout << made.sound.string() << ": the run's sound, beside its pictures\n";
    if (o.verbose) {
      std::cout << o.record.string() << ": " << made.width << "x" << made.height << ", "
                << static_cast<double>(made.ends) / 1e9 << " s; " << o.program << " ended with status "
                << made.status << "\n";
    }
    return 0;
  }
  std::filesystem::create_directories(o.out);
  // Pictures of an earlier run would pass for this one's.
  for (const auto& e : std::filesystem::directory_iterator(o.out)) {
    const std::string n = e.path().filename().string();
    if (n.size() >= 11 && std::isdigit(static_cast<unsigned char>(n[0])) && n[3] == '-' &&
        n.ends_with(".png")) {
      std::filesystem::remove(e.path());
    }
  }

  int shots = 0;
  const auto shoot = [&](const pc::Machine& machine, const char* moment) {
    render::Image image;
    render::draw_screen(machine, {.blink_on = o.blink_on, .cursor_on = true}, image);
    char name[32];
    std::snprintf(name, sizeof name, "%03d-%s.png", shots++, moment);
    render_tool::write_png(o.out / name, image);
    if (o.verbose) std::cout << (o.out / name).string() << ": " << image.width << "x" << image.height << "\n";
  };

  pc::Machine machine;
  if (set_up) set_up(machine);
  hosts::BytesKeySource source(keys);
  hosts::HeadlessHost host(source);
  host.on_wait([&](pc::Machine& m) { shoot(m, "wait"); });
  machine.attach(&host);
  const int status = common::run_program(machine, program->second);
  shoot(machine, "end");
  if (o.verbose) std::cout << o.program << " ended with status " << status << "\n";
  return 0;
}

std::string program_names() {
  std::string names;
  for (const auto& [name, entry] : programs) names += (names.empty() ? "" : ", ") + name;
  return names;
}

}  // namespace render_tool
