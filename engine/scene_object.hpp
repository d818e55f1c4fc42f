// A scene object: name, active flag, parent and children, transform, and components.
// Positions are metres in a left-handed world (x east, y up, z north).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/quaternion.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

class scene;
class runtime;

class scene_object {
public:
  scene_object(scene& owner, std::string name);
  ~scene_object();
  scene_object(const scene_object&) = delete;
  scene_object& operator=(const scene_object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name);
  // The object's place in its scene's creation order, from 0.
  std::size_t creation_order() const { return order_; }

  // Show and hide. An object is active in the hierarchy when it and all its ancestors are active;
  // only such objects get updates, are found by name and take part in physics queries.
  // Hiding an object ends the routines of its components and of everything under it.
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);

  scene_object* parent() const { return parent_; }
  const std::vector<scene_object*>& children() const { return children_; }
  // Re-parents the object; with keep_world_pose the world position, rotation and scale stay.
  void set_parent(scene_object* parent, bool keep_world_pose = true);

  // Transform. Local values are relative to the parent; world values to the scene.
  const vector3& local_position() const { return local_position_; }
  void set_local_position(const vector3& p) { local_position_ = p; }
  const quaternion& local_rotation() const { return local_rotation_; }
  void set_local_rotation(const quaternion& r) { local_rotation_ = r; }
  const vector3& local_scale() const { return local_scale_; }
  void set_local_scale(const vector3& s) { local_scale_ = s; }
  vector3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_euler_angles(const vector3& e) { local_rotation_ = quaternion::euler(e); }

  vector3 position() const;
  void set_position(const vector3& world);
  quaternion rotation() const;
  void set_rotation(const quaternion& world);
  // World rotation as (pitch, yaw, roll) in degrees, each in [0, 360).
  vector3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(const vector3& e) { set_rotation(quaternion::euler(e)); }
  vector3 lossy_scale() const;

  // The object's own axes in the world.
  vector3 forward() const { return rotation() * vector3::forward(); }
  vector3 right() const { return rotation() * vector3::right(); }
  vector3 up() const { return rotation() * vector3::up(); }

  // Moves by `offset` along the object's own axes (not scaled).
  void translate(const vector3& offset);
  // Moves by `offset` in world axes.
  void translate_world(const vector3& offset) { set_position(position() + offset); }
  // Turns by Euler angles about the object's own axes (local rotation times the turn).
  void rotate(const vector3& euler_degrees);
  // Turns about its own up axis by `degrees`.
  void rotate_about_up(float degrees) { rotate({0.0f, degrees, 0.0f}); }
  // Turns about a world axis through a world point, moving the object with it.
  void rotate_around(const vector3& point, const vector3& axis, float degrees);

  vector3 transform_point(const vector3& local) const;
  vector3 inverse_transform_point(const vector3& world) const;

  // Adds a component. In a live scene its early call runs at once if the object is active.
  template <class T, class... Args> T& add_component(Args&&... args);
  template <class T> T* get_component() const;
  template <class T> std::vector<T*> get_components() const;
  const std::vector<std::unique_ptr<component>>& components() const { return components_; }

  scene& owner_scene() const { return *scene_; }
  runtime& rt() const;

private:
  friend class scene;
  void attach(std::unique_ptr<component> c, bool wants_update, bool wants_late_update,
              std::unique_ptr<component> (*clone)(const component&));
  void on_deactivated();

  scene* scene_;
  std::size_t order_ = 0;  // place in the scene's creation order
  std::string name_;
  bool active_ = true;
  scene_object* parent_ = nullptr;
  std::vector<scene_object*> children_;
  vector3 local_position_;
  quaternion local_rotation_;
  vector3 local_scale_ = vector3::one();
  std::vector<std::unique_ptr<component>> components_;
};

template <class T, class... Args> T& scene_object::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<component, T>, "a component derives from engine::component");
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *made;
  attach(std::move(made), detail::overrides_update<T>(), detail::overrides_late_update<T>(),
         [](const component& from) -> std::unique_ptr<component> {
           return std::make_unique<T>(static_cast<const T&>(from));
         });
  return ref;
}

template <class T> T* scene_object::get_component() const {
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  return nullptr;
}

template <class T> std::vector<T*> scene_object::get_components() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
  return found;
}

template <class T> T* component::get_component() const { return owner_->get_component<T>(); }
template <class T> std::vector<T*> component::get_components() const { return owner_->get_components<T>(); }

}  // namespace vantorel::engine
