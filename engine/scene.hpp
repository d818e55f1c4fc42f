// A scene: the objects of one level of the game, with their routines and timers. The runtime
// builds a scene from its registered builder and drives its frames.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/copy_map.hpp"
#include "engine/physics.hpp"
#include "engine/quaternion.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::engine {

class camera;
class runtime;

class scene {
public:
  scene(runtime& rt, std::string name, int build_index);
  // Ends every routine and timer, then destroys every object.
  ~scene();
  scene(const scene&) = delete;
  scene& operator=(const scene&) = delete;

  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }
  runtime& rt() const { return *rt_; }

  // A new empty object at the origin, active, under `parent` (or at the root).
  scene_object& create_object(std::string name, scene_object* parent = nullptr);
  // A copy of `original` and everything under it, every component with its field values, placed at
  // the root at a world position and rotation. Each component of the copy then gets copied() to
  // repoint its fields at the copy's own tree, and is awake when this returns (if the copy is
  // active) and starts before its first update. The copy keeps the original's name.
  scene_object& copy(const scene_object& original, const vector3& position, const quaternion& rotation);

  // The first object of this name, in creation order, that is active in the hierarchy.
  scene_object* find_object(std::string_view name) const;
  std::vector<scene_object*> root_objects() const;
  const std::vector<std::unique_ptr<scene_object>>& objects() const { return objects_; }
  // Every component of type T on objects active in the hierarchy, in creation order.
  template <class T> std::vector<T*> find_components() const;

  camera* main_camera() const;

  // Runs `step` once, at the end of the current frame: after every late_update and before the
  // frame is drawn, whether or not the object that asked is still shown. Steps asked for during the
  // end of a frame run at the end of the next one; a step that throws is logged.
  void at_frame_end(std::function<void()> step);

  // Colliders of active objects that touch the sphere, in creation order.
  std::vector<collider*> overlap_sphere(const vector3& centre, float radius) const;
  // The nearest collider the ray enters within max_distance metres; colliders holding the ray's
  // origin are not hit. The direction need not be of unit length.
  std::optional<raycast_hit> raycast(const ray& r, float max_distance = std::numeric_limits<float>::infinity()) const;

  // Counts changes to the set of objects and components (for renderers that cache).
  std::uint64_t structure_version() const { return structure_version_; }

  // Frame phases, run by the runtime.
  void awake_all();
  void run_starts();
  void run_updates();
  void run_timers();
  void run_routines();
  void run_late_updates();
  void run_frame_end();
  void sweep();

  std::size_t routine_count() const;
  std::size_t timer_count() const;
  std::size_t per_frame_component_count() const { return updaters_.size() + late_updaters_.size(); }
  // Components of active objects waiting for their start call.
  std::size_t start_queue_size() const { return pending_start_.size(); }

private:
  friend class scene_object;
  friend class component;

  struct routine_entry {
    component* owner = nullptr;
    routine body;
    bool alive = true;
  };
  struct timer_entry {
    component* owner = nullptr;
    std::function<void()> step;
    double next = 0.0;
    double interval = 0.0;
    bool alive = true;
  };

  // Hashes names so that lookups by string_view need no string.
  struct name_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  void register_component(component& c);
  // Early calls of the object's components that have not had one, and queues them for start.
  void wake_components(scene_object& object);
  // The same for the object and everything active under it.
  void wake(scene_object& object);
  void queue_start(component& c);
  void renamed(scene_object& object, const std::string& old_name);
  void deactivated();
  void start_routine(component& owner, routine r);
  void stop_routines(const component& owner);
  void add_timer(component& owner, std::function<void()> step, float first_delay, float interval);
  void cancel_timers(const component& owner);
  // Runs one step of a routine; false when it has ended (done or failed).
  bool resume(routine_entry& entry);
  bool wait_is_over(const routine_entry& entry) const;
  scene_object& copy_tree(const scene_object& original, scene_object* parent, copy_map& map);
  void announce_copy(scene_object& object, const copy_map& map);

  runtime* rt_;
  std::string name_;
  int build_index_;
  bool live_ = false;     // the builder has returned and the scene's objects are awake
  bool copying_ = false;  // a copy is being made: its early calls wait until it is whole and placed
  std::vector<std::unique_ptr<scene_object>> objects_;
  std::unordered_map<std::string, std::vector<scene_object*>, name_hash, std::equal_to<>> by_name_;
  std::vector<component*> pending_start_;
  std::vector<component*> updaters_;
  std::vector<component*> late_updaters_;
  std::vector<component*> all_components_;
  std::vector<collider*> colliders_;
  std::vector<camera*> cameras_;
  std::vector<scene_object*> copies_to_wake_;
  std::vector<std::unique_ptr<routine_entry>> routines_;
  std::vector<timer_entry> timers_;
  std::vector<std::function<void()>> frame_end_;
  std::uint64_t structure_version_ = 0;
};

template <class T> std::vector<T*> scene::find_components() const {
  std::vector<T*> found;
  for (component* c : all_components_)
    if (auto* typed = dynamic_cast<T*>(c); typed && c->owner().active_in_hierarchy()) found.push_back(typed);
  return found;
}

}  // namespace vantorel::engine
