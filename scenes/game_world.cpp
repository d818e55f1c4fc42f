#include "scenes/game_world.hpp"

#include <memory>

#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/line_renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/walle.hpp"
#include "game/ui/empty_scripts.hpp"
#include "game/geometry/camera_movement.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/geometry/switch_camera_mode.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/player_location.hpp"
#include "scenes/building_menu.hpp"
#include "scenes/building_templates.hpp"
#include "scenes/combat.hpp"
#include "scenes/level_texts.hpp"
#include "scenes/loading_screen.hpp"
#include "scenes/player_records.hpp"
#include "scenes/progress_panels.hpp"
#include "scenes/stock_panel.hpp"
#include "scenes/tutorial.hpp"
#include "scenes/map_refresh.hpp"

namespace vantorel::scenes {

namespace {

std::shared_ptr<engine::material> material(std::string name, engine::colour tint) {
  return std::make_shared<engine::material>(engine::material{std::move(name), tint});
}

// The marker: an upright blue post with a ball on top, 0.3 above the ground where the fix is.
engine::scene_object& make_player(engine::scene& s) {
  engine::scene_object& player = s.create_object("player");
  player.set_position({0.0f, 0.3f, 0.0f});
  player.add_component<game::player_location>();
  const auto paint = material("player", world_colours::player);

  engine::scene_object& post = s.create_object("player_post", &player);
  post.set_local_position({0.0f, 3.0f, 0.0f});
  post.set_local_scale({4.0f, 3.0f, 4.0f});  // 4 wide, 6 tall
  post.add_component<engine::mesh_filter>().shared_mesh = engine::make_cylinder_mesh();
  post.add_component<engine::mesh_renderer>().shared_material = paint;

  engine::scene_object& ball = s.create_object("player_ball", &player);
  ball.set_local_position({0.0f, 8.0f, 0.0f});
  ball.set_local_scale({6.0f, 6.0f, 6.0f});
  ball.add_component<engine::mesh_filter>().shared_mesh = engine::make_sphere_mesh();
  ball.add_component<engine::mesh_renderer>().shared_material = paint;
  return player;
}

void make_camera(engine::scene& s, engine::scene_object& player) {
  engine::scene_object& eye = s.create_object("main_camera");
  // The low view: looking north, 25 degrees down.
  eye.set_position({0.0f, 50.0f, -50.0f});
  eye.set_euler_angles({25.0f, 0.0f, 0.0f});
  auto& cam = eye.add_component<engine::camera>();
  cam.main = true;
  cam.field_of_view = 60.0f;
  // Strips 0.1 apart in height must not flicker from 700 up.
  cam.near_clip = 1.0f;
  cam.far_clip = 3000.0f;
  auto& movement = eye.add_component<game::camera_movement>();
  movement.cam = &cam;
  movement.player = &player;
  movement.distance_to_target = 150.0f;
  movement.zoom_speed = 0.5f;
  movement.min_clamp = 30.0f;
  movement.max_clamp = 600.0f;

  engine::scene_object& view = s.create_object("view_switch");
  auto& click = view.add_component<engine::audio_source>();
  click.clip = {"click", "sounds/click.wav"};
  auto& switcher = view.add_component<game::switch_camera_mode>();
  switcher.main_camera = &eye;
  auto& press = view.add_component<engine::button>();
  press.label = "View";
  press.rect = {{1.0f, 1.0f}, {-70.0f, -40.0f}, {110.0f, 50.0f}};
  press.bind(&switcher, &game::switch_camera_mode::switching_camera_mode);
}

// The scene's bucket of scripts that do nothing yet (music, camera and timer hooks), and a marker
// halfway between the player and the camera, where a pointer to the player could stand.
void make_scene_scripts(engine::scene& s) {
  engine::scene_object& bucket = s.create_object("code_bucket");
  bucket.add_component<game::background_music>();
  bucket.add_component<game::camera_code>();
  bucket.add_component<game::code_bucket>();
  bucket.add_component<game::timer_ui>();
  s.create_object("view_midpoint").add_component<game::walle>();
}

void make_attribution(engine::scene& s) {
  engine::scene_object& credit = s.create_object("map_attribution");
  auto& label = credit.add_component<engine::text_label>();
  // The map data's licence asks for this wherever the map is shown.
  label.text = "\xC2\xA9 OpenStreetMap contributors";
  label.font_size = 15.0f;
  label.tint = {1.0f, 1.0f, 1.0f, 0.9f};
  label.rect = {{1.0f, 0.0f}, {-120.0f, 16.0f}, {230.0f, 22.0f}};
}

// The economy's balance; the values are in scenes/economy_balance.hpp.
//
//   building  makes  one every  holds  costs: pawns  food  coal  gears  its page from level
//   city      pawns  40 s       16            50     100   300   5      1
//   farm      food   30 s       21            20     30    100   0      2
//   mine      coal   20 s       31            30     60    50    2      3
//   factory   gears  90 s       9             30     80    200   5      4
//   windmill  food   15 s       31            40     100   200   10     5
//
// A new player holds 202 pawns, 546 food, 1984 coal and 19 gears, so the first city is paid at
// once (152, 446, 1684, 14 left). Without collecting anything, the stock then pays the 3 farms
// (92, 356, 1384, 14), the 2 mines (32, 236, 1284, 10) and the factory (2, 156, 1084, 5) that
// levels 2, 3 and 4 ask for. Level 5 asks for 80 pawns, 350 food, 1000 coal and 20 gears at once:
// the city's 78 pawns take about 52 minutes, the factory's 15 gears about 23, the three farms'
// 194 food about 33; the coal is already there. Levels 6 to 9 (2 cities; 12 farms and 8 mines; 5
// factories; 6 cities) are paid from what the buildings make.
//
// The player collects one unit from each building every 2 s while within 20 m of its 5 m
// collider: the cyan ring of 25 m drawn around each building. A new building needs 50 m free of
// colliders around the player, so two buildings' rings never overlap.
void build(engine::scene& s, engine::runtime&) {
  engine::scene_object& map = s.create_object("map");
  map.add_component<game::map_reader>();
  map.add_component<game::building_maker>().building_material = material("outline", world_colours::outline);
  map.add_component<game::road_maker>().road_material = material("road", world_colours::road);

  engine::scene_object& player = make_player(s);
  make_camera(s, player);
  make_attribution(s);
  make_combat(s);
  make_building_menu(s, make_building_templates(s));
  make_stock_panel(s, player);
  make_progress_panels(s, make_player_records(s), make_level_button(s));
  make_tutorial(s);
  // The loading canvas covers everything made before it until it fades; the download's progress
  // comes after it, so the bytes received show on the canvas while the world waits for its map.
  make_loading_screen(s);
  make_map_refresh(s);
  make_scene_scripts(s);
}

}  // namespace

void register_game_world(engine::runtime& rt) { rt.register_scene("game_world", game_world_index, build); }

}  // namespace vantorel::scenes
