// The pacing every display with a screen shares: a retrace is due at its own simulated time on the wall
// clock, a lag past the largest is let go of, the clock catches up while a program waits, and a slow
// frame holds the next one back for as long again.
#include "hosts/pacing.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using hosts::Pacing;
using pc::timing::retrace_period;

const Pacing::Clock::time_point t0{1000s};

std::chrono::nanoseconds periods(std::int64_t n) {
  return std::chrono::nanoseconds(static_cast<std::int64_t>(retrace_period) * n);
}

TEST(Pacing, EachRetraceIsDueAtItsOwnTimeEvenInsideOneLongStep) {
  // A host that records when each retrace of one long step (a mode set, a hold) is due.
  struct Recorder : pc::Host {
    Pacing pacing;
    std::vector<Pacing::Clock::time_point> due;
    void retrace(pc::Machine& m) override { due.push_back(pacing.retrace_due(m, t0)); }
    void await_key(pc::Machine&) override {}
  } host;
  pc::Machine machine(&host);
  machine.advance(retrace_period * 5 + retrace_period / 2);
  ASSERT_EQ(host.due.size(), 5u);
  for (std::size_t k = 0; k < host.due.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(host.due[k], t0 + periods(static_cast<std::int64_t>(k)))
        << "retrace k+1 is due k periods after the first, not at the step's end";
  }
}

TEST(Pacing, ALagBeyondTheLargestIsLetGoOfAndASmallerOneIsMadeUp) {
  struct Case {
    const char* name;
    std::chrono::milliseconds late;  // how late the second retrace is read
    bool let_go;
  };
  for (const Case& c :
       {Case{"on time", 0ms, false}, Case{"50 ms late", 50ms, false}, Case{"150 ms late", 150ms, true}}) {
    SCOPED_TRACE(c.name);
    Pacing pacing;
    pc::Machine machine;
    machine.advance(retrace_period);
    EXPECT_EQ(pacing.retrace_due(machine, t0), t0);
    machine.advance(retrace_period);
    const auto read_at = t0 + periods(1) + c.late;
    const auto due = pacing.retrace_due(machine, read_at);
    EXPECT_EQ(due, c.let_go ? read_at : t0 + periods(1));
    // The next retrace is a period after the anchor: the old one, or the new one set at the lag.
    machine.advance(retrace_period);
    EXPECT_EQ(pacing.retrace_due(machine, read_at), c.let_go ? read_at + periods(1) : t0 + periods(2));
  }
}

TEST(Pacing, WhileAProgramWaitsTheClockCatchesUpWithIdleRetraces) {
  struct Watcher : pc::Host {
    Pacing* pacing = nullptr;
    int idle = 0;
    int busy = 0;
    void retrace(pc::Machine&) override { ++(pacing->catching_up() ? idle : busy); }
    void await_key(pc::Machine&) override {}
  } host;
  Pacing pacing;
  host.pacing = &pacing;
  pc::Machine machine(&host);
  machine.advance(retrace_period);
  pacing.retrace_due(machine, t0);
  pacing.catch_up(machine, t0 + 1s);
  EXPECT_EQ(machine.now(), retrace_period + pc::timing::second);
  EXPECT_EQ(host.idle, 70);
  EXPECT_EQ(host.busy, 1);
  EXPECT_FALSE(pacing.catching_up());
  pacing.catch_up(machine, t0 + 500ms);
  EXPECT_EQ(machine.now(), retrace_period + pc::timing::second) << "the clock never goes back";
  EXPECT_EQ(pacing.wall_time_of_retrace(71 + 16), t0 + periods(86)) << "16 retraces after the 71st";
}

TEST(Pacing, ASlowFrameHoldsTheNextBackForAsLongAgain) {
  Pacing pacing;
  EXPECT_TRUE(pacing.frame_wanted(t0));
  pacing.frame_shown(t0, t0 + 30ms);
  EXPECT_FALSE(pacing.frame_wanted(t0 + 59ms));
  EXPECT_TRUE(pacing.frame_wanted(t0 + 60ms));
}

// A wait rounded down woke a moment early and then spun; one of hours overflowed poll's int.
TEST(Pacing, WaitsAreWholeMillisecondsRoundedUpAndAMinuteAtMost) {
  struct Case {
    std::optional<Pacing::Clock::time_point> until;
    int milliseconds;
  };
  const Case cases[] = {
      {std::nullopt, -1}, {t0 - 5ms, 0}, {t0, 0}, {t0 + 1ns, 1}, {t0 + 14'285'714ns, 15}, {t0 + 2h, 60'000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hosts::wait_milliseconds(c.until, t0), c.milliseconds) << c.milliseconds;
}

}  // namespace
