#include "platform/sdl/scene_index.hpp"

#include "engine/scene_object.hpp"

namespace vantorel::platform {

void scene_index::refresh(const engine::scene& s) {
  ++calls_;
  const auto& objects = s.objects();
  if (&s == scene_ && s.structure_version() == version_ && objects.size() == objects_) return;
  // Objects that only came at the end (a strip a frame while the map is laid) are looked at alone;
  // everything is looked at again now and then, for components added to older objects.
  const bool only_grown = &s == scene_ && objects.size() > objects_ && objects_ > 0 &&
                          objects[objects_ - 1].get() == last_object_ && calls_ - last_full_ < 120;
  std::size_t from = objects_;
  if (!only_grown) {
    from = 0;
    last_full_ = calls_;
    lines_.clear();
    ui_.clear();
  }
  scene_ = &s;
  version_ = s.structure_version();
  objects_ = objects.size();
  last_object_ = objects.empty() ? nullptr : objects.back().get();
  for (std::size_t i = from; i < objects.size(); ++i) {
    for (const auto& c : objects[i]->components()) {
      if (auto* line = dynamic_cast<const engine::line_renderer*>(c.get()))
        lines_.push_back(line);
      else if (auto* ui = dynamic_cast<engine::ui_element*>(c.get()))
        ui_.push_back(ui);
    }
  }
}

}  // namespace vantorel::platform
