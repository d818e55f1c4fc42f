/*
 * Adds 0.0025 per update while below 0.3, about 120 frames from an empty bar.
 */
#include "game/ui/loading_bar.hpp"

#include "engine/wired.hpp"

namespace vantorel::game {

void loading_bar::update() {
  engine::image& bar = engine::wired(loading_bar_fill, "loading_bar.loading_bar_fill");
  if (bar.fill_amount < 0.3f) bar.fill_amount += 0.0025f;
}

}  // namespace vantorel::game
