// A C library's object owned the C++ way: a unique_ptr whose deleter is the library's own freeing
// function, so that every way out of a scope (an early return, an exception) frees it once.
#pragma once

#include <memory>

namespace hosts {

template <auto Free>
struct Freer {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, Freer<Free>>;

}  // namespace hosts
