// The scene's line renderers and UI elements in creation order, gathered again only when the
// scene's set of objects and components changes, and then only among new objects most of the
// time (a scene of 26,000 strips is not searched anew every frame). Inactive ones are listed too;
// users skip them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/line_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/ui.hpp"

namespace vantorel::platform {

class scene_index {
public:
  void refresh(const engine::scene& s);
  const std::vector<const engine::line_renderer*>& lines() const { return lines_; }
  const std::vector<engine::ui_element*>& ui_elements() const { return ui_; }

private:
  const engine::scene* scene_ = nullptr;
  std::uint64_t version_ = 0;
  std::size_t objects_ = 0;
  const engine::scene_object* last_object_ = nullptr;
  std::uint64_t calls_ = 0;
  std::uint64_t last_full_ = 0;
  std::vector<const engine::line_renderer*> lines_;
  std::vector<engine::ui_element*> ui_;
};

}  // namespace vantorel::platform
