// Timed sequences: routines that wait a number of seconds and resume inside the
// frame loop. Written as C++20 coroutines returning Sequence:
//
//   Sequence Blink() {
//     while (true) { co_await waitSeconds(0.3); lamp->setEnabled(!lamp->enabled()); }
//   }
//
// Started and stopped by name on their component (Component::startSequence). Starting
// runs the first step at once, inside the call; a wait of N seconds resumes once N
// seconds of scaled time have passed, and never in the frame that started the wait.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace halvaro {

class Sequence {
 public:
  struct promise_type {
    double waitSeconds = 0;  // the wait the routine suspended on, in seconds
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    std::exception_ptr failure;  // what ended the routine early; rethrown by the scheduler
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// co_await waitSeconds(s): resume once s seconds of scaled time have passed (s = 0:
// on a later frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }

}  // namespace halvaro
