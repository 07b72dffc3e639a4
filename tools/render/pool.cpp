#include "tools/render/pool.h"

#include <sched.h>

#include <algorithm>
#include <exception>

namespace render_tool {

std::size_t usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

struct Pool::Batch {
  const std::function<void(std::size_t)>* task = nullptr;
  std::size_t count = 0;
  std::size_t at_once = 0;
  std::size_t next = 0;  // the next task to start
  std::size_t running = 0;
  std::size_t ended = 0;
  std::exception_ptr failure;
};

Pool::Pool(std::size_t threads) {
  workers_.reserve(threads > 0 ? threads - 1 : 0);
  for (std::size_t t = 1; t < threads; ++t) workers_.emplace_back([this] { work(); });
}

Pool::~Pool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  workers_.clear();  // joined
}

Pool::Batch* Pool::free_batch(std::size_t from) {
  for (std::size_t i = batches_.size(); i > from; --i) {
    Batch* b = batches_[i - 1];
    if (b->next < b->count && b->running < b->at_once) return b;
  }
  return nullptr;
}

void Pool::run_one(std::unique_lock<std::mutex>& lock, Batch& batch) {
  const std::size_t i = batch.next++;
  ++batch.running;
  lock.unlock();
  std::exception_ptr failure;
  try {
    (*batch.task)(i);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  if (failure && !batch.failure) batch.failure = failure;
  --batch.running;
  ++batch.ended;
  // A task ended: its batch may be complete, or may start another under its limit.
  changed_.notify_all();
}

void Pool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || free_batch(0) != nullptr; });
    if (stopping_) return;
    run_one(lock, *free_batch(0));
  }
}

void Pool::run(std::size_t n, std::size_t at_once, const std::function<void(std::size_t)>& task) {
  if (n == 0) return;
  Batch batch;
  batch.task = &task;
  batch.count = n;
  batch.at_once = std::max<std::size_t>(1, at_once);
  std::unique_lock lock(mutex_);
  batches_.push_back(&batch);
  changed_.notify_all();
  for (;;) {
    if (batch.ended == batch.count) break;
    // Its own batch first, else one handed in after it (the parts of a picture begun by another of
    // its tasks); never an older one, whose task could keep this batch's caller waiting on it.
    const auto own =
        static_cast<std::size_t>(std::find(batches_.begin(), batches_.end(), &batch) - batches_.begin());
    Batch* b = batch.next < batch.count && batch.running < batch.at_once ? &batch : free_batch(own + 1);
    if (b) {
      run_one(lock, *b);
    } else {
      changed_.wait(lock);
    }
  }
  batches_.erase(std::find(batches_.begin(), batches_.end(), &batch));
  lock.unlock();
  if (batch.failure) std::rethrow_exception(batch.failure);
}

}  // namespace render_tool
