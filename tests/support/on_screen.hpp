// Checks that an element lies wholly on a screen of the given size.
#pragma once

#include <gtest/gtest.h>

#include "engine/ui.hpp"

namespace vantorel::test {

inline void expect_on_screen(const engine::ui_element& e, engine::vector2 screen) {
  const engine::screen_box box = engine::screen_box_of(e, screen);
  EXPECT_GE(box.min.x, 0.0f);
  EXPECT_GE(box.min.y, 0.0f);
  EXPECT_LE(box.max.x, screen.x);
  EXPECT_LE(box.max.y, screen.y);
}

}  // namespace vantorel::test
