/*
 * Builds the start-up screen: a column of centred text lines, a thin bar and a hidden group of
 * buttons. The build function puts the location and download scripts on one object first, then
 * creates the labels and stores the address of each one except the title in a script field. The
 * scripts therefore reach their text through plain pointers into the same scene, and those labels
 * must live as long as the scripts do. Registration hands over the function itself, and no object
 * exists until it is called.
 */
#include "scenes/location_startup.hpp"

#include <string>

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/map/gps_location.hpp"
#include "game/map/local_map_data.hpp"
#include "game/ui/loading_bar.hpp"
#include "game/ui/play_game.hpp"
#include "game/ui/scene_switcher.hpp"

namespace vantorel::scenes {

namespace {

constexpr float row_height = 34.0f;

// One line of the panel, `row` lines below the top, centred across the screen.
engine::text_label& make_line(engine::scene& s, const std::string& name, int row, const std::string& text,
                              float font_size = 18.0f) {
  auto& label = s.create_object(name).add_component<engine::text_label>();
  label.text = text;
  label.font_size = font_size;
  // The offset is measured to the line's centre from the top edge, so row 0 sits at -80 and row 8
  // at -80 - 34 × 8 = -352. The bar and the buttons below use the same formula with rows 9, 10 and
  // 12.
  label.rect = {{0.5f, 1.0f}, {0.0f, -80.0f - row_height * static_cast<float>(row)}, {420.0f, row_height}};
  return label;
}

void build(engine::scene& s, engine::runtime&) {
  s.create_object("camera").add_component<engine::camera>().main = true;

  engine::scene_object& gps = s.create_object("gps");
  auto& startup = gps.add_component<game::gps_location>();
  auto& download = gps.add_component<game::local_map_data>();

  make_line(s, "title", 0, "Finding where you are", 24.0f);
  startup.log = &make_line(s, "log", 1, "");
  startup.gps_status = &make_line(s, "gps_status", 2, "Location service: starting");
  startup.latitude_value = &make_line(s, "latitude_value", 3, "");
  startup.longitude_value = &make_line(s, "longitude_value", 4, "");
  startup.altitude_value = &make_line(s, "altitude_value", 5, "");
  startup.horizontal_accuracyValue = &make_line(s, "horizontal_accuracyValue", 6, "");
  startup.timestamp_value = &make_line(s, "timestamp_value", 7, "");
  download.progress_label = &make_line(s, "map_progress", 8, "");

  // Offered once the service timed out or failed; the scene starts over when it is pressed.
  engine::scene_object& again = s.create_object("try_again");
  auto& press = again.add_component<engine::button>();
  press.label = "Try again";
  press.rect = {{0.5f, 1.0f}, {0.0f, -80.0f - row_height * 10.0f}, {200.0f, 56.0f}};
  press.bind(&startup, &game::gps_location::try_again_pressed);
  // Beside it: back to the scene before, or on to the world with the map already stored.
  auto& back = s.create_object("back", &again).add_component<engine::button>();
  back.label = "Back";
  // Row 12 puts this centre at -488, 68 below the one at -420; with both buttons 56 high, a gap of
  // 12 remains. On row 10 this button's right edge at -90 would run into the wider one's left edge
  // at -100.
  back.rect = {{0.5f, 1.0f}, {-160.0f, -80.0f - row_height * 12.0f}, {140.0f, 56.0f}};
  back.bind(&s.create_object("scene_switcher", &again).add_component<game::scene_switcher>(),
            &game::scene_switcher::sceneBack);
  auto& play = s.create_object("play", &again).add_component<engine::button>();
  play.label = "Play";
  play.rect = {{0.5f, 1.0f}, {160.0f, -80.0f - row_height * 12.0f}, {140.0f, 56.0f}};
  play.bind(&s.create_object("play_game", &again).add_component<game::play_game>(), &game::play_game::play_game_button);
  again.set_active(false);
  // The other two buttons are children of this object, so showing it brings back all three at
  // once.
  startup.try_again = &again;

  // A bar that creeps while the start-up works; it shows time passing, not progress.
  auto& bar_back = s.create_object("loading_bar_back").add_component<engine::image>();
  bar_back.rect = {{0.5f, 1.0f}, {0.0f, -80.0f - row_height * 9.0f}, {300.0f, 14.0f}};
  bar_back.tint = {0.2f, 0.24f, 0.3f, 1.0f};
  auto& bar = s.create_object("loading_bar_fill").add_component<engine::image>();
  // Same rect as the backing and created after it, so the fill covers it exactly as it grows from
  // empty.
  bar.rect = bar_back.rect;
  bar.tint = {0.36f, 0.62f, 0.9f, 1.0f};
  bar.fill_amount = 0.0f;
  s.create_object("loading_bar").add_component<game::loading_bar>().loading_bar_fill = &bar;
}

}  // namespace

void register_location_startup(engine::runtime& rt) { rt.register_scene("location_startup", location_startup_index, build); }

}  // namespace vantorel::scenes
