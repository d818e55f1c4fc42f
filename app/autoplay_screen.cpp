/*
 * Reads numbers from label text, searches the active scene and turns button presses into touch
 * input. A press goes to the button's centre through touch(), which sends the began phase and
 * remembers the point; lift() later sends the ended phase there. Whole-scene searches are cached
 * by component type until the scene's structure changes.
 */
#include "app/autoplay_screen.hpp"

#include <cctype>

#include "engine/input.hpp"
#include "engine/scene.hpp"

namespace vantorel::app {

std::optional<long long> number_on(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return std::nullopt;
  // Only a minus directly before the first digit counts: "x-5" gives -5, "- 5" gives 5.
  const bool negative = i > 0 && text[i - 1] == '-';
  long long n = 0;
  // The limit is checked before each digit is added, so n stays below 10^13 and cannot overflow;
  // later digits are dropped.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 1000000000000LL; ++i)
    n = n * 10 + (text[i] - '0');
  return negative ? -n : n;
}

bool lies_under(const engine::scene_object& object, const engine::scene_object& ancestor) {
  for (const engine::scene_object* o = &object; o != nullptr; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

const std::vector<engine::component*>& autoplay_screen::every_of(const std::type_info& type,
                                                               bool (*is)(engine::component*)) const {
  // Map entries stay in place, so the returned reference survives lookups of other types, but a
  // rebuild for this type refills the same vector.
  found_components& f = found_[std::type_index(type)];
  const engine::scene* s = rt_.active_scene() == nullptr ? nullptr : &rt_.current();
  // A scene loaded anew at the same address starts its count again: the object count tells them apart.
  if (s != nullptr && f.scene == s && f.version == s->structure_version() && f.objects == s->objects().size())
    return f.components;
  f.scene = s;
  f.components.clear();
  if (s == nullptr) return f.components;
  f.version = s->structure_version();
  f.objects = s->objects().size();
  for (const auto& o : s->objects())
    for (const auto& c : o->components())
      if (is(c.get())) f.components.push_back(c.get());
  return f.components;
}

engine::button* autoplay_screen::button_for(const engine::component* target) const {
  for (engine::button* b : shown<engine::button>())
    if (b->interactable && b->bound_to(target)) return b;
  return nullptr;
}

void autoplay_screen::press(engine::button& b, const std::string& why) {
  rt_.log().log("Autoplay: press \"" + b.label + "\" (" + why + ")");
  const auto size = rt_.screen();
  touch(engine::screen_box_of(b, {static_cast<float>(size.width), static_cast<float>(size.height)}).centre());
}

namespace {
engine::touch finger(engine::touch_phase phase, engine::vector2 at) {
  engine::touch t;
  t.phase = phase;
  t.position = at;
  return t;
}
}  // namespace

void autoplay_screen::touch(engine::vector2 point) {
  rt_.input().set_touches({finger(engine::touch_phase::began, point)});
  finger_down_ = point;
}

bool autoplay_screen::lift() {
  // autoplayer::before_frame calls this first and stops there when it returns true, so no new
  // touch replaces the release.
  if (!finger_down_) return false;
  rt_.input().set_touches({finger(engine::touch_phase::ended, *finger_down_)});
  finger_down_.reset();
  return true;
}

}  // namespace vantorel::app
