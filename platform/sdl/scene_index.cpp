#include "platform/sdl/scene_index.hpp"

#include "engine/scene_object.hpp"

namespace vantorel::platform {

void scene_index::refresh(const engine::scene& s) {
  if (&s == scene_ && s.structure_version() == version_ && s.objects().size() == objects_) return;
  scene_ = &s;
  version_ = s.structure_version();
  objects_ = s.objects().size();
  lines_.clear();
  ui_.clear();
  for (const auto& object : s.objects()) {
    for (const auto& c : object->components()) {
      if (auto* line = dynamic_cast<const engine::line_renderer*>(c.get()))
        lines_.push_back(line);
      else if (auto* ui = dynamic_cast<engine::ui_element*>(c.get()))
        ui_.push_back(ui);
    }
  }
}

}  // namespace vantorel::platform
