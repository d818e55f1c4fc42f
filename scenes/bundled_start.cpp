/*
 * Registers the scene that runs bundled_map_start, giving it a camera and a centred label to
 * report on.
 */
#include "scenes/bundled_start.hpp"

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "scenes/bundled_map_start.hpp"

namespace vantorel::scenes {

void register_bundled_start(engine::runtime& rt, const bundled_map& map,
                            std::function<void(double latitude, double longitude)> move_player) {
  // The map and the function are captured by value, so the builder does not depend on the caller's
  // objects when the runtime calls it later.
  rt.register_scene("bundled_start", bundled_start_index,
                    [map, move_player](engine::scene& s, engine::runtime&) {
                      s.create_object("camera").add_component<engine::camera>().main = true;
                      engine::scene_object& screen = s.create_object("start");
                      auto& status = screen.add_component<engine::text_label>();
                      status.font_size = 20.0f;
                      status.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 120.0f}};
                      auto& starter = screen.add_component<bundled_map_start>();
                      // The starter works from these three fields, so they are filled in here,
                      // before its start can run.
                      starter.map = map;
                      starter.move_player = move_player;
                      starter.status = &status;
                    });
}

}  // namespace vantorel::scenes
