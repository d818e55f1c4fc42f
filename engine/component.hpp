// The base class of every scene script: lifecycle hooks, its owner object, routines and timers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/copy_map.hpp"
#include "engine/routine.hpp"

namespace vantorel::engine {

class scene_object;
class scene;
class runtime;

class component {
public:
  component() = default;
  virtual ~component() = default;

  // Early call, made once when the object first becomes active in a live scene. For the objects a
  // scene is built with, it comes after the whole scene exists: sibling components and every other
  // object of the scene exist, other objects may not yet be awake.
  virtual void awake() {}
  // Made once, just before the object's first update: every object of the scene is awake.
  virtual void start() {}
  // Once per frame while the object is active in the hierarchy.
  virtual void update() {}
  // Once per frame after every update, timer and routine of that frame.
  virtual void late_update() {}
  // Made on each component of a fresh copy (see scene::copy) before any early call of the copy, with
  // the whole copy in place: fields that point into the original's tree can be pointed at the
  // copy's counterparts (`map.remap(field)`). The fields themselves are copied as they stand.
  virtual void copied(const copy_map& map) { static_cast<void>(map); }

  scene_object& owner() const { return *owner_; }
  scene& owner_scene() const;
  runtime& rt() const;

  template <class T> T* get_component() const;
  template <class T> std::vector<T*> get_components() const;

  // Starts a routine: its first step runs now, up to its first wait. The routine belongs to this
  // component and ends when the object is destroyed or deactivated. A routine that throws ends
  // for good, with the failure in the debug log.
  void start_routine(routine r);
  // Ends every routine of this component.
  void stop_all_routines();

  // Calls `step` every `interval` seconds of frame time, the first time `first_delay` seconds from
  // now. A step that throws is logged and runs again at its next tick. Timers end with the object.
  void invoke_repeating(std::function<void()> step, float first_delay, float interval);
  template <class T> void invoke_repeating(void (T::*method)(), float first_delay, float interval) {
    T* self = static_cast<T*>(this);
    invoke_repeating([self, method] { (self->*method)(); }, first_delay, interval);
  }
  // Ends every timer of this component.
  void cancel_invoke();

  bool is_awake() const { return awoken_; }
  bool has_started() const { return started_; }

protected:
  component(const component&) = default;
  component& operator=(const component&) = default;

private:
  friend class scene_object;
  friend class scene;

  scene_object* owner_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool wants_update_ = false;
  bool wants_late_update_ = false;
  bool queued_for_start_ = false;
  std::unique_ptr<component> (*clone_)(const component&) = nullptr;
};

namespace detail {

template <class T> constexpr bool overrides_update() {
  return !std::is_same_v<decltype(&T::update), decltype(&component::update)>;
}
template <class T> constexpr bool overrides_late_update() {
  return !std::is_same_v<decltype(&T::late_update), decltype(&component::late_update)>;
}

}  // namespace detail

}  // namespace vantorel::engine
