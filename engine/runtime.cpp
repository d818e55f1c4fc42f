/*
 * Keeps at most one scene alive and drives it frame by frame, with services, input and clocks held
 * outside the scene so that they outlast a change of scene. A load request only records a target;
 * step() carries it out between polling and the scene's phases, so no script loses its scene while
 * it runs. Register scenes before asking for them: a request looks its target up at once and keeps
 * a pointer into the registry.
 */
#include "engine/runtime.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/scripted_http_client.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"

namespace vantorel::engine {

runtime::runtime()
    : location_(std::make_unique<simulated_location>()),
      http_(std::make_unique<scripted_http_client>()),
      audio_(std::make_unique<null_audio_output>()) {}

// Ends the scene while the services are still alive, since its teardown may reach back into the
// runtime.
runtime::~runtime() { active_.reset(); }

void runtime::register_scene(std::string name, int build_index, scene_builder build) {
  // Index and name are both lookup keys, so a clash on either is refused, before the registry
  // changes.
  for (const auto& r : registry_)
    if (r.build_index == build_index || r.name == name)
      throw std::invalid_argument(fmt::format("scene {} ({}) is registered twice", name, build_index));
  registry_.push_back({std::move(name), build_index, std::move(build)});
}

const runtime::registered_scene& runtime::find_registered(int build_index) const {
  for (const auto& r : registry_)
    if (r.build_index == build_index) return r;
  throw std::out_of_range(fmt::format("no scene has build index {}", build_index));
}

const runtime::registered_scene& runtime::find_registered(const std::string& name) const {
  for (const auto& r : registry_)
    if (r.name == name) return r;
  throw std::out_of_range(fmt::format("no scene is named {}", name));
}

// An unknown scene throws here, at the request, and leaves an earlier pending request in place.
void runtime::load_scene(int build_index) { pending_ = pending_load{&find_registered(build_index), nullptr}; }

void runtime::load_scene(const std::string& name) { pending_ = pending_load{&find_registered(name), nullptr}; }

std::shared_ptr<scene_load> runtime::load_scene_async(int build_index) {
  auto op = std::make_shared<scene_load>();
  // If another request replaces this one before the next frame, its handle stays not done.
  pending_ = pending_load{&find_registered(build_index), op};
  return op;
}

std::shared_ptr<scene_load> runtime::load_scene_async(const std::string& name) {
  auto op = std::make_shared<scene_load>();
  pending_ = pending_load{&find_registered(name), op};
  return op;
}

namespace {

void refuse_inside_frame(bool in_frame, const char* what) {
  // When a script call made this request, guarded() logs the throw and the frame goes on.
  if (in_frame) throw std::logic_error(fmt::format("{} cannot run inside a frame", what));
}

}  // namespace

void runtime::load_scene_now(int build_index) {
  refuse_inside_frame(in_frame_, "load_scene_now");
  activate(find_registered(build_index));
}

void runtime::load_scene_now(const std::string& name) {
  refuse_inside_frame(in_frame_, "load_scene_now");
  activate(find_registered(name));
}

void runtime::activate(const registered_scene& target) {
  // The old scene's objects, routines and timers end before the new scene exists.
  active_.reset();
  // Set before the builder runs, so current() and find_object() already reach the new scene from
  // inside it.
  active_ = std::make_unique<scene>(*this, target.name, target.build_index);
  target.build(*active_, *this);
  // Objects built above have not been woken yet, so an awake() can find objects created after its
  // own.
  active_->awake_all();
}

scene& runtime::current() const {
  if (!active_) throw std::logic_error("no scene is loaded");
  return *active_;
}

scene_object* runtime::find_object(std::string_view name) const {
  return active_ ? active_->find_object(name) : nullptr;
}

bool runtime::guarded(std::string_view who, std::string_view what, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    log_.failure(fmt::format("{}.{}: {}", who, what, e.what()), time_.frame);
  } catch (...) {
    log_.failure(fmt::format("{}.{}: unknown failure", who, what), time_.frame);
  }
  return false;
}

void runtime::step(float delta_time) {
  // Checked before the guard exists; otherwise a refused inner call would clear the outer frame's
  // flag on its way out.
  refuse_inside_frame(in_frame_, "step");
  struct frame_guard {
    bool& flag;
    explicit frame_guard(bool& f) : flag(f) { flag = true; }
    // Also runs when a scene builder throws, so later frames are not refused.
    ~frame_guard() { flag = false; }
  } const guard(in_frame_);
  time_.delta_time = delta_time;
  time_.time += static_cast<double>(delta_time);
  ++time_.frame;
  // Routine waits compare against this copy, so it must be current before run_routines().
  routine_clock_ = {time_.frame, time_.time};

  input_.begin_frame();
  // Runs before a pending load, so touches are tested against the scene that was on screen when
  // they were made.
  route_touches_to_ui();
  location_->poll(time_.time);
  http_->poll();

  if (pending_) {
    const pending_load load = *pending_;
    // Cleared before activation: a load requested by the new scene's builder or awake() then stays
    // pending for the next frame instead of being wiped.
    pending_.reset();
    activate(*load.target);
    if (load.operation) load.operation->done_ = true;
  }
  if (active_) {
    // A scene load requested during this frame takes effect next frame; keep using this scene now.
    scene& s = *active_;
    // Starts come first because the update phases skip components that have not started.
    s.run_starts();
    s.run_updates();
    s.run_timers();
    s.run_routines();
    s.run_late_updates();
    s.run_frame_end();
    if (renderer_) renderer_->render(s, *this);
    // Removes routines and timers that ended after run_routines() did its own sweep, such as in a
    // late update.
    s.sweep();
  }
  log_.end_frame(time_.frame);
}

void runtime::route_touches_to_ui() {
  if (active_ == nullptr) return;
  const vector2 screen{static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
  std::vector<button*> pressed;
  // Returning true claims the touch for the UI. Finger 3 going down on a panel is remembered, and
  // its moves and its end are claimed too; a finger that went down beside the panel stays with the
  // scene even if it slides onto it.
  input_.take_touches_if([&](const touch& t) {
    const auto held = std::find(ui_fingers_.begin(), ui_fingers_.end(), t.finger_id);
    if (t.phase == touch_phase::began) {
      if (held != ui_fingers_.end()) ui_fingers_.erase(held);  // the id of a finger lifted unseen
      ui_element* hit = ui_element_at(*active_, screen, t.position);
      if (hit == nullptr) return false;
      ui_fingers_.push_back(t.finger_id);
      // A plain element or a disabled button still claims the touch, but nothing is pressed.
      if (auto* b = dynamic_cast<button*>(hit); b != nullptr && b->interactable) pressed.push_back(b);
      return true;
    }
    if (held == ui_fingers_.end()) return false;
    if (t.phase == touch_phase::ended || t.phase == touch_phase::cancelled) ui_fingers_.erase(held);
    return true;
  });
  // A press may hide or show panels; it runs with the frame's touches already settled.
  for (button* b : pressed) b->press();
}

void runtime::run_frames(int frames, float delta_time) {
  // A count of zero or less runs nothing; 3 frames of 0.5 advance the time by 1.5.
  for (int i = 0; i < frames; ++i) step(delta_time);
}

}  // namespace vantorel::engine
