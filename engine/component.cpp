/*
 * Forwards routine and timer calls to the owner's scene, passing the component itself so that
 * stopping can pick out its own entries. These calls dereference owner_, which is still null while
 * a component is being constructed.
 */
#include "engine/component.hpp"

#include <stdexcept>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"

namespace vantorel::engine {

scene& component::owner_scene() const { return owner_->owner_scene(); }

runtime& component::rt() const { return owner_->rt(); }

void component::start_routine(routine r) { owner_scene().start_routine(*this, std::move(r)); }

void component::stop_all_routines() { owner_scene().stop_routines(*this); }

void component::invoke_repeating(std::function<void()> step, float first_delay, float interval) {
  owner_scene().add_timer(*this, std::move(step), first_delay, interval);
}

void component::cancel_invoke() { owner_scene().cancel_timers(*this); }

// A finished request returns true, so the routine carries on without suspending.
bool wait_request::await_ready() const {
  if (!request) throw std::invalid_argument("wait_request: no request to wait on");
  return request->is_done();
}

}  // namespace vantorel::engine
