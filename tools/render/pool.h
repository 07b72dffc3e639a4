// One pool of threads for a whole run of the tool: the files drawn at once and the parts of tall
// pictures share it, so that a run never has more threads computing than the processors it may use.
//
// A batch of tasks is run by the thread that hands it in and by the pool's threads, the newest batch
// first: a thread free for work helps finish the parts of a picture already begun before it takes the
// next file, which keeps the memory of the pictures in flight to the files begun. A batch may say how
// many of its tasks run at once (the files in flight, --jobs).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render_tool {

// The processors this process may run on (its affinity mask, as taskset sets it), at least one.
std::size_t usable_processors();

class Pool {
 public:
  // `threads` in all, the caller of run() among them: threads - 1 are started.
  explicit Pool(std::size_t threads = usable_processors());
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  std::size_t threads() const { return workers_.size() + 1; }

  // Runs task(0) to task(n - 1), in that order of starting, at most `at_once` at a time, and returns
  // once all have ended; the first failure is thrown then. The calling thread runs tasks of this batch
  // and of batches handed in after it while it waits.
  void run(std::size_t n, std::size_t at_once, const std::function<void(std::size_t)>& task);

 private:
  struct Batch;
  // The newest batch at or after `from` in the list with a task free to start, or null; mutex_ held.
  Batch* free_batch(std::size_t from);
  void run_one(std::unique_lock<std::mutex>& lock, Batch& batch);
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Batch*> batches_;  // oldest first
  bool stopping_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace render_tool
