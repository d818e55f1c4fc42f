// The loading screen: fills the bar from 0.3 a step per frame, then fades the canvas out and hides
// it. The opacity group it fades sits on its own object, which is hidden with the canvas.
#pragma once

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class loading_fade : public engine::component {
public:
  float duration = 0.4f;                         // seconds of the fade
  engine::scene_object* loading_canvas = nullptr;  // hidden when the fade ends
  engine::image* loading_bar_fill = nullptr;

  void start() override;
  void update() override;
  // A fade run: drives the group's alpha from `start_alpha` to `end_alpha` over `duration`
  // seconds of frame time, then hides the loading canvas.
  engine::routine do_fade(engine::canvas_group* group, float start_alpha, float end_alpha);
};

}  // namespace vantorel::game
