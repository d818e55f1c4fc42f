// Stepwise routines as C++20 coroutines. A routine is a move-only handle owned by the component
// that started it; the frame loop resumes it after each wait:
//   co_await next_frame{};           the next frame's routine phase
//   co_await wait_seconds{2.0f};     the first frame at least 2 s of frame time later
//   co_await wait_until{pred};       the first routine phase in which pred() is true
//   co_await wait_request{request};  the first routine phase after the HTTP request finished
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace vantorel::engine {

class http_request;

namespace detail {

enum class wait_kind { none, frame, seconds, until, request };

struct routine_wait {
  wait_kind kind = wait_kind::none;
  std::uint64_t after_frame = 0;  // resumable only in a later frame than this
  double until_time = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<http_request> request;
};

// What a routine reads of the frame clock when it waits.
struct routine_clock {
  std::uint64_t frame = 0;
  double time = 0.0;
};

}  // namespace detail

class routine {
public:
  struct promise_type {
    detail::routine_wait wait;
    const detail::routine_clock* clock = nullptr;
    std::exception_ptr failure;

    routine get_return_object() { return routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  routine() = default;
  explicit routine(handle_type h) : handle_(h) {}
  routine(routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  routine& operator=(routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  routine(const routine&) = delete;
  routine& operator=(const routine&) = delete;
  ~routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  handle_type handle() const { return handle_; }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

private:
  handle_type handle_;
};

struct next_frame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(routine::handle_type h) const noexcept {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = detail::wait_kind::frame;
    p.wait.after_frame = p.clock ? p.clock->frame : 0;
  }
  void await_resume() const noexcept {}
};

struct wait_seconds {
  double seconds = 0.0;
  explicit wait_seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(routine::handle_type h) const noexcept {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = detail::wait_kind::seconds;
    p.wait.after_frame = p.clock ? p.clock->frame : 0;
    p.wait.until_time = (p.clock ? p.clock->time : 0.0) + seconds;
  }
  void await_resume() const noexcept {}
};

struct wait_until {
  std::function<bool()> predicate;
  explicit wait_until(std::function<bool()> pred) : predicate(std::move(pred)) {}
  // A predicate that already holds costs no frame.
  bool await_ready() const { return predicate(); }
  void await_suspend(routine::handle_type h) {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = detail::wait_kind::until;
    p.wait.after_frame = p.clock ? p.clock->frame : 0;
    p.wait.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

struct wait_request {
  std::shared_ptr<http_request> request;
  explicit wait_request(std::shared_ptr<http_request> r) : request(std::move(r)) {}
  // Waiting on no request would never end: that throws, and so ends the routine.
  bool await_ready() const;
  void await_suspend(routine::handle_type h) {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = detail::wait_kind::request;
    p.wait.after_frame = p.clock ? p.clock->frame : 0;
    p.wait.request = request;
  }
  void await_resume() const noexcept {}
};

}  // namespace vantorel::engine
