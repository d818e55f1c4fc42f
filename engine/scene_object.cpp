/*
 * Stores an object's pose relative to its parent and works out world values on demand by recursing
 * through parent_, so moving a parent carries everything below it without touching the children.
 * World setters run the other way, converting into the parent's space before storing. Changing the
 * active flag or the parent raises the scene's structure_version_, then tells the scene if the
 * object left or entered the active hierarchy.
 */
#include "engine/scene_object.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"

namespace vantorel::engine {

scene_object::scene_object(scene& owner, std::string name) : scene_(&owner), name_(std::move(name)) {}

scene_object::~scene_object() = default;

runtime& scene_object::rt() const { return scene_->rt(); }

void scene_object::set_name(std::string name) {
  std::string old = std::exchange(name_, std::move(name));
  scene_->renamed(*this, old);
}

bool scene_object::active_in_hierarchy() const {
  for (const scene_object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void scene_object::set_active(bool active) {
  if (active_ == active) return;
  // Taken before the flag changes, so that only a real change reaches the scene: under a hidden
  // parent this is false and stays false, and neither call below is made.
  const bool was = active_in_hierarchy();
  active_ = active;
  ++scene_->structure_version_;
  if (was && !active) scene_->deactivated();
  if (!was && active_in_hierarchy()) scene_->wake(*this);
}

void scene_object::set_parent(scene_object* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  // Climbs from the new parent to its root; finding this object there would mean a loop, in which
  // parent walks never end.
  for (const scene_object* p = parent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("an object cannot be put under itself");
  // The world pose is read while parent_ still names the old parent, because it is computed
  // through it.
  const vector3 world_position = position();
  const quaternion world_rotation = rotation();
  const vector3 world_scale = lossy_scale();
  const bool was = active_in_hierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world_pose) {
    set_rotation(world_rotation);
    set_position(world_position);
    // World scale 6 under a parent of scale 2 gives local scale 3; on an axis where the parent's
    // scale is 0, the world value is stored undivided.
    const vector3 ps = parent_ ? parent_->lossy_scale() : vector3::one();
    local_scale_ = {ps.x != 0 ? world_scale.x / ps.x : world_scale.x, ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                    ps.z != 0 ? world_scale.z / ps.z : world_scale.z};
  }
  ++scene_->structure_version_;
  const bool now = active_in_hierarchy();
  if (was && !now) scene_->deactivated();
  if (!was && now) scene_->wake(*this);
}

vector3 scene_object::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void scene_object::set_position(const vector3& world) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
}

quaternion scene_object::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void scene_object::set_rotation(const quaternion& world) {
  local_rotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

vector3 scene_object::lossy_scale() const {
  return parent_ ? vector3::scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

void scene_object::translate(const vector3& offset) { set_position(position() + rotation() * offset); }

void scene_object::rotate(const vector3& euler_degrees) {
  local_rotation_ = quaternion(glm::normalize((local_rotation_ * quaternion::euler(euler_degrees)).q));
}

void scene_object::rotate_around(const vector3& point, const vector3& axis, float degrees) {
  const quaternion turn = quaternion::angle_axis(degrees, axis);
  set_position(point + turn * (position() - point));
  set_rotation(quaternion(glm::normalize((turn * rotation()).q)));
}

vector3 scene_object::transform_point(const vector3& local) const {
  // Scale, then rotation, then position: with scale 2, no rotation and position (5, 0, 0), local
  // (1, 0, 0) becomes (7, 0, 0) in the parent's space.
  const vector3 in_parent = local_position_ + local_rotation_ * vector3::scale(local_scale_, local);
  return parent_ ? parent_->transform_point(in_parent) : in_parent;
}

vector3 scene_object::inverse_transform_point(const vector3& world) const {
  // Undoes transform_point in reverse, outermost parent first. An axis of scale 0 has no inverse
  // and yields 0.
  const vector3 in_parent = parent_ ? parent_->inverse_transform_point(world) : world;
  const vector3 unrotated = local_rotation_.inverse() * (in_parent - local_position_);
  return {local_scale_.x != 0 ? unrotated.x / local_scale_.x : 0.0f,
          local_scale_.y != 0 ? unrotated.y / local_scale_.y : 0.0f,
          local_scale_.z != 0 ? unrotated.z / local_scale_.z : 0.0f};
}

void scene_object::attach(std::unique_ptr<component> c, bool wants_update, bool wants_late_update,
                          std::unique_ptr<component> (*clone)(const component&)) {
  // The owner and flags are filled in before the scene sees the component, since registering may
  // run its early call at once.
  c->owner_ = this;
  c->wants_update_ = wants_update;
  c->wants_late_update_ = wants_late_update;
  c->clone_ = clone;
  component& ref = *c;
  components_.push_back(std::move(c));
  scene_->register_component(ref);
}

}  // namespace vantorel::engine
