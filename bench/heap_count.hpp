// The most heap memory live at once while a piece of code runs: the program's operator new and
// delete are replaced to count bytes (on every thread) while a heap_count is measuring. Include
// this in one file of a benchmark program only; the timed runs pay one relaxed load per call.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace vantorel::bench {

namespace heap_detail {
inline std::atomic<bool> counting{false};
inline std::atomic<std::int64_t> live{0};
inline std::atomic<std::int64_t> peak{0};

inline void allocated(void* p) {
  if (!p || !counting.load(std::memory_order_relaxed)) return;
  const std::int64_t now = live += static_cast<std::int64_t>(malloc_usable_size(p));
  std::int64_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}
inline void released(void* p) {
  if (p && counting.load(std::memory_order_relaxed)) live -= static_cast<std::int64_t>(malloc_usable_size(p));
}
}  // namespace heap_detail

// Counts from construction; peak_bytes() is the most live at once since then, over what was live
// at the start (memory freed meanwhile that was made before counts below zero and is not a peak).
class heap_count {
public:
  heap_count() {
    heap_detail::live = 0;
    heap_detail::peak = 0;
    heap_detail::counting = true;
  }
  ~heap_count() { heap_detail::counting = false; }
  heap_count(const heap_count&) = delete;
  heap_count& operator=(const heap_count&) = delete;

  std::int64_t peak_bytes() const { return heap_detail::peak.load(); }
  std::int64_t live_bytes() const { return heap_detail::live.load(); }
};

}  // namespace vantorel::bench

// The replacements: malloc underneath, as the standard ones. GCC cannot see that they pair malloc
// with free and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  vantorel::bench::heap_detail::allocated(p);
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  vantorel::bench::heap_detail::released(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
