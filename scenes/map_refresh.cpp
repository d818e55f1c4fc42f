#include "scenes/map_refresh.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/map/local_map_data.hpp"
#include "game/map/map_update.hpp"

namespace vantorel::scenes {

void make_map_refresh(engine::scene& s) {
  engine::scene_object& refresh = s.create_object("map_data");
  refresh.add_component<game::map_update>().gps_off = false;
  auto& download = refresh.add_component<game::local_map_data>();
  // While the world waits for its map, the bytes received show under the loading bar.
  auto& progress = refresh.add_component<engine::text_label>();
  progress.font_size = 20.0f;
  progress.rect = {{0.5f, 0.5f}, {0.0f, -70.0f}, {420.0f, 40.0f}};
  progress.centred = true;
  download.progress_label = &progress;
}

}  // namespace vantorel::scenes
