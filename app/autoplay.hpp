// The built-in player of `--autoplay`: from an empty data directory it fills the account form,
// waits for the map, reads its stock and level from the screen, walks (through the location
// source) to free spots and builds what the level's goal asks for, walks past its buildings to
// collect, fights when the enemy marker shows, closes pop-ups, and stops at level 10. It prints a
// line per level reached and a summary.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_screen.hpp"
#include "app/frame_driver.hpp"

namespace vantorel::platform {
class key_walking_location;
}

namespace vantorel::game {
class cycle_buildings;
class place_building;
}

namespace vantorel::app {

// A place on the earth, as the location source takes it.
struct autoplay_place {
  double latitude = 0.0;
  double longitude = 0.0;
};

// The stock as the four labels show it.
struct autoplay_stock {
  long long pawns = 0, food = 0, coal = 0, gears = 0;
  long long of(const std::string& resource_type) const;
};

class autoplayer : public frame_driver {
public:
  // Walking speed through the location source, metres per second of play.
  static constexpr double walking_speed = 4.0;
  // Play without any new building, level or unit collected that ends the run as stuck.
  static constexpr double patience_seconds = 1800.0;

  autoplayer(engine::runtime& rt, platform::key_walking_location& walker);

  void before_frame(int frame, double elapsed) override;
  bool finished() const override { return finished_; }
  const std::string& failure() const override { return failure_; }
  void cut_short(const std::string& why) override;

private:
  // One look at the screen and at most one action.
  void decide(double elapsed);
  bool fill_form();
  bool read_screen();
  bool close_pop_ups();
  bool fight();
  bool earn_habits();
  bool build(game::place_building& panel);
  bool show_panel(game::place_building& panel);
  bool collect(const std::vector<std::string>& resources);
  static long long cost_in(const game::place_building& panel, const std::string& resource);
  bool pays(const game::place_building& panel) const;
  // The building menu already offers this panel's page at the level shown.
  bool unlocked(const game::place_building& panel) const;
  // The building menu's page that holds the panel, and its number from 0.
  struct menu_page {
    game::cycle_buildings* menu = nullptr;
    int number = 0;
  };
  std::optional<menu_page> page_of(const game::place_building& panel) const;
  void note_level(double elapsed);
  std::string state_line() const;
  void fail(const std::string& why);

  // Walking.
  void walk(double dt);
  void walk_to(const autoplay_place& p);
  bool standing_at(const autoplay_place& p) const;
  autoplay_place place_of_world(float x, float z) const;
  autoplay_place next_free_spot();

  autoplay_screen screen_;
  platform::key_walking_location& walker_;
  double elapsed_ = 0.0;
  double next_decision_ = 0.0;
  int frame_ = 0;

  std::optional<autoplay_place> target_;
  double arrived_at_ = -1.0;

  std::optional<autoplay_place> origin_;  // where the spots are laid out from
  int spot_ = 0;                          // the next spot of the spiral to try
  std::optional<autoplay_place> building_spot_;
  std::optional<autoplay_place> collecting_;  // the building stood by to collect from

  autoplay_stock stock_;
  long long stock_total_ = -1;
  int level_ = 0;
  int reported_level_ = 0;
  std::map<std::string, int> buildings_;  // placed buildings on the screen, by type
  int building_total_ = -1;
  double last_progress_ = 0.0;
  double not_ready_since_ = 0.0;

  int submits_ = 0;  // presses of the account form's button
  int view_presses_ = 0;
  bool tutorial_opened_ = false;
  int enemy_touches_ = 0;
  int battles_ = 0;

  bool finished_ = false;
  std::string failure_;
};

}  // namespace vantorel::app
