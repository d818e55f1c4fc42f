// What a copy made of what: every object and component of the copied tree paired with its
// counterpart in the copy, so that a copied script can point its fields at its own tree.
#pragma once

#include <type_traits>
#include <unordered_map>

namespace vantorel::engine {

class component;
class scene_object;

class copy_map {
public:
  // The copy's counterpart of `original`, or `original` itself when it lies outside the copied tree.
  template <class T> T* counterpart(T* original) const;
  // Points `field` at the copy's counterpart of what it points at.
  template <class T> void remap(T*& field) const { field = counterpart(field); }

  // Filled by the scene as it copies.
  void add(const scene_object& original, scene_object& made) { objects_[&original] = &made; }
  void add(const component& original, component& made) { components_[&original] = &made; }

private:
  std::unordered_map<const scene_object*, scene_object*> objects_;
  std::unordered_map<const component*, component*> components_;
};

template <class T> T* copy_map::counterpart(T* original) const {
  using plain = std::remove_const_t<T>;
  if (original == nullptr) return nullptr;
  if constexpr (std::is_same_v<plain, scene_object>) {
    const auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
  } else {
    static_assert(std::is_base_of_v<component, plain>, "only objects and components have counterparts");
    const auto it = components_.find(static_cast<const component*>(original));
    if (it == components_.end()) return original;
    // The counterpart is a copy of the very same component, so of the same type.
    return static_cast<plain*>(it->second);
  }
}

}  // namespace vantorel::engine
