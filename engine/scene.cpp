#include "engine/scene.hpp"

#include <algorithm>
#include <utility>

#include "engine/camera.hpp"
#include "engine/http_client.hpp"
#include "engine/runtime.hpp"

namespace vantorel::engine {

scene::scene(runtime& rt, std::string name, int build_index)
    : rt_(&rt), name_(std::move(name)), build_index_(build_index) {}

scene::~scene() {
  // Routine frames may refer to components and objects: end them first.
  routines_.clear();
  timers_.clear();
  frame_end_.clear();
  objects_.clear();
}

scene_object& scene::create_object(std::string name, scene_object* parent) {
  objects_.push_back(std::make_unique<scene_object>(*this, std::move(name)));
  scene_object& made = *objects_.back();
  made.order_ = objects_.size() - 1;
  by_name_[made.name()].push_back(&made);
  ++structure_version_;
  if (parent) made.set_parent(parent, false);
  return made;
}

scene_object& scene::copy_tree(const scene_object& original, scene_object* parent, copy_map& map) {
  scene_object& made = create_object(original.name(), parent);
  map.add(original, made);
  made.active_ = original.active_;
  made.local_position_ = original.local_position_;
  made.local_rotation_ = original.local_rotation_;
  made.local_scale_ = original.local_scale_;
  for (const auto& c : original.components_) {
    std::unique_ptr<component> clone = c->clone_(*c);
    clone->awoken_ = false;
    clone->started_ = false;
    clone->queued_for_start_ = false;  // the original may still wait for its start; the copy has its own
    map.add(*c, *clone);
    made.attach(std::move(clone), c->wants_update_, c->wants_late_update_, c->clone_);
  }
  for (const scene_object* child : original.children_) copy_tree(*child, &made, map);
  return made;
}

void scene::announce_copy(scene_object& object, const copy_map& map) {
  // The hook may add components or objects; only the copied ones are told.
  const std::size_t copied_components = object.components_.size();
  const auto copied_children = object.children_;
  for (std::size_t i = 0; i < copied_components; ++i) {
    component& c = *object.components_[i];
    rt_->guarded(object.name(), "copied", [&] { c.copied(map); });
  }
  for (scene_object* child : copied_children) announce_copy(*child, map);
}

scene_object& scene::copy(const scene_object& original, const vector3& position, const quaternion& rotation) {
  // The copy's early calls see the whole copy at its place, as they would for a scene's own objects.
  struct copying_guard {
    bool& flag;
    const bool was;
    explicit copying_guard(bool& f) : flag(f), was(f) { flag = true; }
    ~copying_guard() { flag = was; }
  };
  scene_object* made = nullptr;
  {
    const copying_guard guard(copying_);
    copy_map map;
    made = &copy_tree(original, nullptr, map);
    made->set_position(position);
    made->set_rotation(rotation);
    announce_copy(*made, map);
  }
  // A copy made by a copied() hook wakes with the copy that made it.
  copies_to_wake_.push_back(made);
  if (copying_) return *made;
  for (std::size_t i = 0; i < copies_to_wake_.size(); ++i) wake(*copies_to_wake_[i]);
  copies_to_wake_.clear();
  return *made;
}

scene_object* scene::find_object(std::string_view name) const {
  const auto it = by_name_.find(name);
  if (it == by_name_.end()) return nullptr;
  for (scene_object* o : it->second)
    if (o->active_in_hierarchy()) return o;
  return nullptr;
}

std::vector<scene_object*> scene::root_objects() const {
  std::vector<scene_object*> roots;
  for (const auto& o : objects_)
    if (!o->parent_) roots.push_back(o.get());
  return roots;
}

camera* scene::main_camera() const {
  camera* first = nullptr;
  for (camera* cam : cameras_) {
    if (!cam->owner().active_in_hierarchy()) continue;
    if (cam->main) return cam;
    if (!first) first = cam;
  }
  return first;
}

std::vector<collider*> scene::overlap_sphere(const vector3& centre, float radius) const {
  std::vector<collider*> found;
  for (collider* c : colliders_)
    if (c->enabled && c->owner().active_in_hierarchy() && c->overlaps_sphere(centre, radius)) found.push_back(c);
  return found;
}

std::optional<raycast_hit> scene::raycast(const ray& r, float max_distance) const {
  std::optional<raycast_hit> best;
  // Distances are metres along the ray whatever length its direction has.
  const ray unit{r.origin, r.direction.normalized()};
  if (unit.direction == vector3::zero()) return best;
  for (collider* c : colliders_) {
    if (!c->enabled || !c->owner().active_in_hierarchy()) continue;
    const auto t = c->raycast(unit);
    if (t && *t <= max_distance && (!best || *t < best->distance)) best = raycast_hit{c, unit.point_at(*t), *t};
  }
  return best;
}

void scene::register_component(component& c) {
  all_components_.push_back(&c);
  if (c.wants_update_) updaters_.push_back(&c);
  if (c.wants_late_update_) late_updaters_.push_back(&c);
  if (auto* col = dynamic_cast<collider*>(&c)) colliders_.push_back(col);
  if (auto* cam = dynamic_cast<camera*>(&c)) cameras_.push_back(cam);
  ++structure_version_;
  // Components of hidden objects, of a scene still being built, or of a copy being made wake later.
  if (live_ && !copying_ && c.owner().active_in_hierarchy()) {
    c.awoken_ = true;
    rt_->guarded(c.owner().name(), "awake", [&c] { c.awake(); });
    queue_start(c);
  }
}

void scene::queue_start(component& c) {
  if (c.started_ || c.queued_for_start_) return;
  c.queued_for_start_ = true;
  pending_start_.push_back(&c);
}

void scene::wake_components(scene_object& object) {
  // An early call may add components to its object; they wake as they are added.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    component& c = *object.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      rt_->guarded(object.name(), "awake", [&c] { c.awake(); });
    }
    // An early call may hide the object: it then starts once shown again.
    if (object.active_in_hierarchy()) queue_start(c);
  }
}

void scene::wake(scene_object& object) {
  // While the builder runs or a copy is made, the early calls wait for the whole.
  if (!live_ || copying_ || !object.active_in_hierarchy()) return;
  wake_components(object);
  const auto children = object.children_;
  for (scene_object* child : children) wake(*child);
}

void scene::awake_all() {
  live_ = true;
  // In creation order. Objects made by an early call wake as they are made; walk the list as it grows.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    scene_object& o = *objects_[i];
    if (o.active_in_hierarchy()) wake_components(o);
  }
}

void scene::renamed(scene_object& object, const std::string& old_name) {
  auto& old_list = by_name_[old_name];
  std::erase(old_list, &object);
  if (old_list.empty()) by_name_.erase(old_name);
  auto& list = by_name_[object.name()];
  // Keep creation order within a name so find_object stays "first created".
  const auto pos = std::lower_bound(list.begin(), list.end(), object.order_,
                                    [](const scene_object* o, std::size_t order) { return o->order_ < order; });
  list.insert(pos, &object);
}

void scene::deactivated() {
  for (auto& e : routines_)
    if (e->alive && !e->owner->owner().active_in_hierarchy()) e->alive = false;
}

void scene::run_starts() {
  if (pending_start_.empty()) return;
  // start() may create objects; those join the (new) queue and start next frame.
  const auto batch = std::exchange(pending_start_, {});
  for (component* c : batch) {
    c->queued_for_start_ = false;
    // A hidden object's components are queued again when it is shown.
    if (c->started_ || !c->owner().active_in_hierarchy()) continue;
    c->started_ = true;
    rt_->guarded(c->owner().name(), "start", [c] { c->start(); });
  }
}

void scene::run_updates() {
  const std::size_t n = updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    component* c = updaters_[i];
    if (!c->started_ || !c->owner().active_in_hierarchy()) continue;
    rt_->guarded(c->owner().name(), "update", [c] { c->update(); });
  }
}

void scene::run_late_updates() {
  const std::size_t n = late_updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    component* c = late_updaters_[i];
    if (!c->started_ || !c->owner().active_in_hierarchy()) continue;
    rt_->guarded(c->owner().name(), "late_update", [c] { c->late_update(); });
  }
}

void scene::at_frame_end(std::function<void()> step) { frame_end_.push_back(std::move(step)); }

void scene::run_frame_end() {
  auto steps = std::move(frame_end_);
  frame_end_.clear();
  for (const auto& step : steps) rt_->guarded(name_, "frame end", step);
}

void scene::add_timer(component& owner, std::function<void()> step, float first_delay, float interval) {
  timers_.push_back({&owner, std::move(step), rt_->time().time + first_delay, interval, true});
}

void scene::cancel_timers(const component& owner) {
  for (auto& t : timers_)
    if (t.owner == &owner) t.alive = false;
}

void scene::run_timers() {
  const double now = rt_->time().time;
  const std::size_t n = timers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!timers_[i].alive || now < timers_[i].next) continue;
    if (timers_[i].interval > 0.0)
      timers_[i].next += timers_[i].interval;
    else
      timers_[i].alive = false;  // no interval: a single call
    // The step may add timers and so move the vector; copy what it needs first.
    const auto step = timers_[i].step;
    rt_->guarded(timers_[i].owner->owner().name(), "timer", step);
  }
}

void scene::start_routine(component& owner, routine r) {
  if (!r.valid()) return;
  r.handle().promise().clock = &rt_->routine_clock();
  routines_.push_back(std::make_unique<routine_entry>(routine_entry{&owner, std::move(r), true}));
  routine_entry& entry = *routines_.back();
  if (!owner.owner().active_in_hierarchy()) {
    entry.alive = false;
    rt_->log().error(owner.owner().name() + ".routine: not started, the object is inactive");
    return;
  }
  if (!resume(entry)) entry.alive = false;
}

void scene::stop_routines(const component& owner) {
  for (auto& e : routines_)
    if (e->owner == &owner) e->alive = false;
}

bool scene::resume(routine_entry& entry) {
  auto h = entry.body.handle();
  h.resume();
  if (auto failure = h.promise().failure) {
    h.promise().failure = nullptr;
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      rt_->log().failure(entry.owner->owner().name() + ".routine: " + e.what(), rt_->time().frame);
    } catch (...) {
      rt_->log().failure(entry.owner->owner().name() + ".routine: unknown failure", rt_->time().frame);
    }
    return false;
  }
  return !h.done();
}

bool scene::wait_is_over(const routine_entry& entry) const {
  const auto& w = entry.body.handle().promise().wait;
  const auto& clock = rt_->routine_clock();
  if (clock.frame <= w.after_frame) return false;
  switch (w.kind) {
    case detail::wait_kind::none:
    case detail::wait_kind::frame: return true;
    case detail::wait_kind::seconds: return clock.time >= w.until_time;
    case detail::wait_kind::until: return w.predicate();
    case detail::wait_kind::request: return w.request && w.request->is_done();
  }
  return true;
}

void scene::run_routines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    routine_entry& e = *routines_[i];
    if (!e.alive) continue;
    bool over = false;
    if (!rt_->guarded(e.owner->owner().name(), "routine wait", [&] { over = wait_is_over(e); })) {
      e.alive = false;  // a wait condition that throws ends its routine
      continue;
    }
    if (over && !resume(e)) e.alive = false;
  }
  sweep();
}

void scene::sweep() {
  std::erase_if(routines_, [](const auto& e) { return !e->alive; });
  std::erase_if(timers_, [](const auto& t) { return !t.alive; });
}

std::size_t scene::routine_count() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->alive; }));
}

std::size_t scene::timer_count() const {
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t.alive; }));
}

}  // namespace vantorel::engine
