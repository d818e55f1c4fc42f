/*
 * Fills the bar by frame count, about 140 updates from 0.3 to 1, then hands over to a routine that
 * fades by elapsed frame time.
 */
#include "game/ui/loading_fade.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"

namespace vantorel::game {

void loading_fade::start() { engine::wired(loading_bar_fill, "loading_fade.loading_bar_fill").fill_amount = 0.3f; }

void loading_fade::update() {
  engine::image& bar = engine::wired(loading_bar_fill, "loading_fade.loading_bar_fill");
  bar.fill_amount = std::min(bar.fill_amount + 0.005f, 1.0f);
  if (bar.fill_amount < 1.0f) return;
  engine::canvas_group& group = engine::wired(get_component<engine::canvas_group>(), "loading_fade's opacity group");
  start_routine(do_fade(&group, group.alpha, 0.0f));
}

engine::routine loading_fade::do_fade(engine::canvas_group* group, float start_alpha, float end_alpha) {
  float counter = 0.0f;
  while (counter < duration) {
    counter += rt().delta_time();
    // With a duration of 0.4, fading from 1 to 0, a counter of 0.1 gives alpha 0.75. The clamp
    // stops a long last frame from overshooting the end value.
    group->alpha = start_alpha + std::clamp(counter / duration, 0.0f, 1.0f) * (end_alpha - start_alpha);
    co_await engine::next_frame{};
  }
  engine::wired(loading_canvas, "loading_fade.loading_canvas").set_active(false);
}

}  // namespace vantorel::game
