#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "game/combat/game_controller.hpp"
#include "game/combat/start_combat.hpp"
#include "game/economy/achievement.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/leveling.hpp"
#include "game/economy/place_building.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/geometry/switch_camera_mode.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"
#include "game/save/user_data.hpp"
#include "game/ui/close_menu.hpp"
#include "game/ui/cycle_buildings.hpp"
#include "game/ui/open_menu.hpp"
#include "platform/location/key_walking_location.hpp"

namespace vantorel::app {

namespace {

using game::mercator_projection;

// What each level asks for the next one: buildings of a type, by count.
struct building_goal {
  const char* type;
  int count;
};
std::vector<building_goal> goals_of(int level) {
  switch (level) {
    case 1: return {{"city", 1}};
    case 2: return {{"farm", 3}};
    case 3: return {{"mine", 2}};
    case 4: return {{"factory", 1}};
    case 6: return {{"city", 2}};
    case 7: return {{"farm", 12}, {"mine", 8}};
    case 8: return {{"factory", 5}};
    case 9: return {{"city", 6}};
    default: return {};
  }
}
// Level 5 asks for a stock, all at once.
constexpr autoplay_stock level_5_stock{80, 350, 1000, 20};
const char* const resource_types[] = {"pawn", "food", "coal", "gears"};

// The names typed into the account form.
const char* const form_names[] = {"Autoplayer", "Vantorel", "Firstcity"};

constexpr double metres_per_degree = 111320.0;


std::string stock_text(const autoplay_stock& s) {
  return "pawns " + std::to_string(s.pawns) + ", food " + std::to_string(s.food) + ", coal " + std::to_string(s.coal) +
         ", gears " + std::to_string(s.gears);
}

// Whether a panel holds one of the building panels: the building menu, kept open to build.
bool holds_a_panel(const engine::scene_object& canvas, const std::vector<game::place_building*>& panels) {
  return std::any_of(panels.begin(), panels.end(),
                     [&](const game::place_building* p) { return lies_under(p->owner(), canvas); });
}

}  // namespace

long long autoplay_stock::of(const std::string& resource_type) const {
  if (resource_type == "pawn") return pawns;
  if (resource_type == "food") return food;
  if (resource_type == "coal") return coal;
  if (resource_type == "gears") return gears;
  return 0;
}

autoplayer::autoplayer(engine::runtime& rt, platform::key_walking_location& walker) : screen_(rt), walker_(walker) {}

void autoplayer::before_frame(int frame, double elapsed) {
  const double dt = elapsed - elapsed_;
  elapsed_ = elapsed;
  frame_ = frame;
  if (finished_) return;
  // A finger laid in the frame before comes up before anything else happens.
  if (screen_.lift()) return;
  walk(dt);
  if (elapsed < next_decision_) return;
  next_decision_ = elapsed + 0.2;
  decide(elapsed);
}

void autoplayer::decide(double elapsed) {
  if (fill_form()) return;
  if (!read_screen() || game::map_reader::centre == engine::vector3::zero()) {
    if (elapsed - not_ready_since_ > 900.0) fail("the game world did not show its map, stock and level within 15 minutes");
    return;
  }
  not_ready_since_ = elapsed;
  if (!origin_) origin_ = place_of_world(0.0f, 0.0f);
  note_level(elapsed);
  if (level_ >= 10) {
    std::printf("Autoplay: level 10 reached after %.0f s of play in %d frames; %s; battles %d\n", elapsed, frame_,
                state_line().c_str(), battles_);
    std::fflush(stdout);
    finished_ = true;
    return;
  }
  if (elapsed - last_progress_ > patience_seconds) {
    fail("no building, level or collected unit in " + std::to_string(static_cast<int>(patience_seconds)) +
         " s of play at level " + std::to_string(level_) + " (" + state_line() + ")");
    return;
  }
  if (fight()) return;
  if (close_pop_ups()) return;
  if (earn_habits()) return;

  // The building the level's goal asks for next, and what the stock lacks for it.
  std::vector<std::string> short_of;
  game::place_building* goal = nullptr;
  const auto panels = screen_.every<game::place_building>();
  for (const building_goal& g : goals_of(level_)) {
    if (buildings_[g.type] >= g.count) continue;
    for (game::place_building* p : panels)
      if (p->current_building != nullptr && p->current_building->name() == g.type) goal = p;
    if (goal == nullptr) {
      fail(std::string("the game offers no building panel for a \"") + g.type + "\"");
      return;
    }
    for (const char* r : resource_types)
      if (stock_.of(r) < cost_in(*goal, r)) short_of.push_back(r);
    break;
  }
  if (level_ == 5)
    for (const char* r : resource_types)
      if (stock_.of(r) < level_5_stock.of(r)) short_of.push_back(r);
  if (goal != nullptr && short_of.empty()) {
    build(*goal);
    return;
  }
  collect(short_of);
}

long long autoplayer::cost_in(const game::place_building& panel, const std::string& resource) {
  if (resource == "pawn") return panel.pawn_cost;
  if (resource == "food") return panel.food_cost;
  if (resource == "coal") return panel.coal_cost;
  if (resource == "gears") return panel.gear_cost;
  return 0;
}

bool autoplayer::pays(const game::place_building& panel) const {
  for (const char* r : resource_types)
    if (stock_.of(r) < cost_in(panel, r)) return false;
  return true;
}

bool autoplayer::fill_form() {
  const auto forms = screen_.shown<game::user_data>();
  if (forms.empty()) return false;
  const auto entries = screen_.shown<engine::text_entry>();
  // Types a name into each empty entry, as a keyboard would, up to the entry's limit.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]->text.empty()) continue;
    std::string name = form_names[std::min<std::size_t>(i, 2)];
    if (entries[i]->character_limit > 0 && name.size() > static_cast<std::size_t>(entries[i]->character_limit))
      name.resize(static_cast<std::size_t>(entries[i]->character_limit));
    entries[i]->text = name;
    screen_.rt().log().log("Autoplay: type \"" + name + "\" into the account form");
    return true;
  }
  if (engine::button* submit = screen_.button_for(forms.front())) {
    // A form that stays after a few presses will not take these names.
    if (++submits_ > 5) {
      fail("the account form stays on the screen after 5 presses of \"" + submit->label + "\"");
      return true;
    }
    screen_.press(*submit, "found the empire");
    return true;
  }
  fail("the account form shows no button that submits it");
  return true;
}

bool autoplayer::read_screen() {
  const auto* stock = screen_.first_shown<game::collect_resources>();
  const auto* levels = screen_.first_shown<game::leveling>();
  if (stock == nullptr || levels == nullptr || levels->level_ui == nullptr) return false;
  const engine::text_label* labels[] = {stock->pawn_ui, stock->food_ui, stock->coal_ui, stock->gear_ui};
  long long read[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (labels[k] == nullptr) return false;
    const auto n = number_on(labels[k]->text);
    if (!n) return false;
    read[k] = *n;
  }
  const auto level = number_on(levels->level_ui->text);
  if (!level) return false;
  stock_ = {read[0], read[1], read[2], read[3]};
  const long long total = read[0] + read[1] + read[2] + read[3];
  buildings_.clear();
  int placed = 0;
  for (const auto* g : screen_.shown<game::resource_generation>())
    if (g->building_id >= 0) {
      ++buildings_[g->owner().name()];
      ++placed;
    }
  // Progress: a unit more in the stock, a building more, a level more.
  if (total > stock_total_ || placed > building_total_ || static_cast<int>(*level) > level_) last_progress_ = elapsed_;
  stock_total_ = total;
  building_total_ = placed;
  level_ = static_cast<int>(*level);
  return true;
}

void autoplayer::note_level(double elapsed) {
  if (level_ == reported_level_) return;
  reported_level_ = level_;
  std::printf("Autoplay: level %d at %.0f s of play; %s\n", level_, elapsed, state_line().c_str());
  std::fflush(stdout);
}

std::string autoplayer::state_line() const {
  std::string line = stock_text(stock_) + "; buildings " + std::to_string(building_total_);
  const char* sep = " (";
  for (const auto& [type, n] : buildings_) {
    line += sep + type + " " + std::to_string(n);
    sep = ", ";
  }
  if (!buildings_.empty()) line += ")";
  return line;
}

bool autoplayer::close_pop_ups() {
  // The pop-ups the game's scripts show, and the panels close buttons close, unless a panel holds
  // the building menu (kept open to build).
  std::vector<engine::scene_object*> pop_ups;
  const auto panels = screen_.every<game::place_building>();
  for (const game::place_building* p : panels)
    pop_ups.insert(pop_ups.end(), {p->pop_up_lack_resources, p->pop_up_built, p->pop_up_too_close});
  for (const game::leveling* l : screen_.every<game::leveling>()) pop_ups.push_back(l->level_up_box);
  for (const game::achievement* a : screen_.every<game::achievement>())
    pop_ups.insert(pop_ups.end(), {a->ach_one_popup, a->ach_two_popup, a->ach_three_popup, a->ach_four_popup,
                                   a->ach_five_popup, a->ach_six_popup, a->ach_seven_popup, a->ach_eight_popup,
                                   a->ach_nine_popup, a->ach_ten_popup});
  for (const game::game_controller* g : screen_.every<game::game_controller>()) pop_ups.push_back(g->result_screen);
  const auto closers = screen_.every<game::close_menu>();
  for (const game::close_menu* c : closers)
    if (c->canvas != nullptr && !holds_a_panel(*c->canvas, panels)) pop_ups.push_back(c->canvas);
  for (engine::scene_object* p : pop_ups) {
    if (p == nullptr || !p->active_in_hierarchy()) continue;
    // Its close button: bound to a close of this very panel, else the last button on it.
    engine::button* chosen = nullptr;
    for (engine::button* b : screen_.shown<engine::button>()) {
      if (!b->interactable || !lies_under(b->owner(), *p)) continue;
      const bool closes_it = std::any_of(closers.begin(), closers.end(),
                                         [&](const game::close_menu* c) { return c->canvas == p && b->bound_to(c); });
      if (closes_it) {
        chosen = b;
        break;
      }
      chosen = b;
    }
    if (chosen != nullptr) {
      screen_.press(*chosen, "close \"" + p->name() + "\"");
      return true;
    }
  }
  return false;
}

bool autoplayer::fight() {
  for (game::game_controller* g : screen_.every<game::game_controller>())
    if (g->battle_screen != nullptr && g->battle_screen->active_in_hierarchy())
      if (engine::button* move = screen_.button_for(g)) {
        screen_.press(*move, "a move in the battle");
        ++battles_;
        return true;
      }
  const auto closers = screen_.every<game::close_menu>();
  for (game::start_combat* s : screen_.every<game::start_combat>()) {
    if (s->combat_popup != nullptr && s->combat_popup->active_in_hierarchy()) {
      // The pop-up's way into the battle: a button of it that does more than close it.
      engine::button* chosen = nullptr;
      for (engine::button* b : screen_.shown<engine::button>()) {
        if (!b->interactable || !lies_under(b->owner(), *s->combat_popup)) continue;
        const bool only_closes = std::any_of(closers.begin(), closers.end(),
                                             [&](const game::close_menu* c) { return b->bound_to(c); });
        if (chosen == nullptr || !only_closes) chosen = b;
        if (!only_closes) break;
      }
      if (chosen != nullptr) {
        screen_.press(*chosen, "go to battle");
        return true;
      }
    }
    // The marker: walk up to it and touch it where it shows on the screen.
    if (level_ <= 4 || s->enemy == nullptr || !s->enemy->active_in_hierarchy() || enemy_touches_ >= 6) continue;
    const engine::vector3 at = s->enemy->position();
    const autoplay_place near = place_of_world(at.x, at.z - 12.0f);
    if (!standing_at(near)) {
      walk_to(near);
      return true;
    }
    if (elapsed_ - arrived_at_ < 1.5) return true;
    const engine::camera* camera = screen_.rt().current().main_camera();
    if (camera == nullptr) continue;
    const engine::vector3 p = camera->world_to_screen_point(at);
    const auto size = screen_.rt().screen();
    ++enemy_touches_;
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(size.width) ||
        p.y > static_cast<float>(size.height)) {
      // Not in the picture from here: the other view may show it.
      for (auto* sw : screen_.shown<game::switch_camera_mode>())
        if (engine::button* view = screen_.button_for(sw)) screen_.press(*view, "look for the enemy");
      return true;
    }
    screen_.rt().log().log("Autoplay: touch the enemy marker");
    screen_.touch({p.x, p.y});
    return true;
  }
  return false;
}

bool autoplayer::earn_habits() {
  // Opening the tutorial once counts for the Scholar badge.
  if (!tutorial_opened_)
    for (game::open_menu* m : screen_.shown<game::open_menu>()) {
      if (m->type != "tutorial" || m->level_textbox == nullptr || m->level_textbox->active_in_hierarchy()) continue;
      if (engine::button* b = screen_.button_for(m)) {
        tutorial_opened_ = true;
        screen_.press(*b, "read the tutorial");
        return true;
      }
    }
  // Ten view switches count for the Pilot badge; an even number leaves the view as it was.
  if (view_presses_ < 10)
    for (auto* sw : screen_.shown<game::switch_camera_mode>())
      if (engine::button* b = screen_.button_for(sw)) {
        ++view_presses_;
        screen_.press(*b, "switch the view");
        return true;
      }
  return false;
}

bool autoplayer::show_panel(game::place_building& panel) {
  if (panel.owner().active_in_hierarchy()) return true;
  // The menu that holds the panel, opened by its button.
  for (game::open_menu* m : screen_.every<game::open_menu>())
    if (m->level_textbox != nullptr && lies_under(panel.owner(), *m->level_textbox) &&
        !m->level_textbox->active_in_hierarchy())
      if (engine::button* b = screen_.button_for(m)) {
        screen_.press(*b, "open the building menu");
        return false;
      }
  // Then the page of the panel.
  if (const auto page = page_of(panel)) {
    const bool right = page->number > game::cycle_buildings::current_canvas_num;
    engine::button* b = right ? screen_.button_for(page->menu, &game::cycle_buildings::right_cycle)
                              : screen_.button_for(page->menu, &game::cycle_buildings::left_cycle);
    if (b != nullptr) {
      screen_.press(*b, right ? "next page of the building menu" : "previous page of the building menu");
      return false;
    }
  }
  fail("the panel of the \"" + panel.current_building->name() + "\" cannot be brought on the screen");
  return false;
}

bool autoplayer::build(game::place_building& panel) {
  if (!building_spot_) building_spot_ = next_free_spot();
  if (!standing_at(*building_spot_)) {
    walk_to(*building_spot_);
    return true;
  }
  // The player's marker follows the fix once a second.
  if (elapsed_ - arrived_at_ < 1.5) return true;
  if (!show_panel(panel)) return true;
  engine::button* b = screen_.button_for(&panel, &game::place_building::create_building);
  if (b == nullptr) {
    fail("the panel of the \"" + panel.current_building->name() + "\" shows no build button");
    return true;
  }
  screen_.press(*b, "build a " + panel.current_building->name());
  // Built, or something stood too close: either way the next building goes to the next spot.
  building_spot_.reset();
  return true;
}

bool autoplayer::collect(const std::vector<std::string>& resources) {
  const auto wanted = [&](const std::string& type) {
    return std::find(resources.begin(), resources.end(), type) != resources.end();
  };
  game::resource_generation* best = nullptr;   // the building holding most of what is short
  game::resource_generation* fullest = nullptr;  // the building holding most of anything
  game::resource_generation* soonest = nullptr;  // the next to make what is short
  for (game::resource_generation* g : screen_.shown<game::resource_generation>()) {
    if (g->building_id < 0) continue;
    if (fullest == nullptr || g->current_resource > fullest->current_resource) fullest = g;
    if (!wanted(g->resource_type)) continue;
    if (g->current_resource > 0 && (best == nullptr || g->current_resource > best->current_resource)) best = g;
    if (soonest == nullptr || g->current_time < soonest->current_time) soonest = g;
  }
  // Stays at the building it stands by while that still holds something.
  if (collecting_ && standing_at(*collecting_))
    for (game::resource_generation* g : screen_.shown<game::resource_generation>())
      if (g->building_id >= 0 && g->current_resource > 0) {
        const engine::vector3 at = g->owner().position();
        const autoplay_place p = place_of_world(at.x, at.z);
        if (std::abs(p.latitude - collecting_->latitude) < 1e-7 && std::abs(p.longitude - collecting_->longitude) < 1e-7)
          return true;
      }
  // A resource no standing building makes: build one that makes it, if the stock pays and the
  // menu offers it already.
  for (const std::string& r : resources) {
    bool made = false;
    for (game::resource_generation* g : screen_.shown<game::resource_generation>())
      made = made || (g->building_id >= 0 && g->resource_type == r);
    if (made) continue;
    bool can_ever = false;
    for (game::place_building* p : screen_.every<game::place_building>()) {
      if (p->current_building == nullptr) continue;
      const auto* makes = p->current_building->get_component<game::resource_generation>();
      if (makes == nullptr || makes->resource_type != r) continue;
      if (pays(*p) && unlocked(*p)) return build(*p);
      // Its maker costs some of it too: with none of either, no play brings it back.
      can_ever = can_ever || stock_.of(r) >= cost_in(*p, r);
    }
    if (!can_ever) {
      fail("short of " + r + ", which no standing building makes and the stock cannot pay a building that makes it (" +
           state_line() + ")");
      return true;
    }
  }
  // What is short first; else a well-filled building of anything, worth the walk; else wait by
  // the building that makes the next unit of what is short.
  game::resource_generation* go = best;
  if (go == nullptr && fullest != nullptr && fullest->current_resource >= 4) go = fullest;
  if (go == nullptr) go = soonest;
  if (go == nullptr) {
    std::string what;
    for (const std::string& r : resources) what += (what.empty() ? "" : ", ") + r;
    if (what.empty()) return false;
    fail("short of " + what + " with no building that makes it and no stock to build one (" + state_line() + ")");
    return true;
  }
  const engine::vector3 at = go->owner().position();
  collecting_ = place_of_world(at.x, at.z);
  if (!standing_at(*collecting_)) walk_to(*collecting_);
  return true;
}

std::optional<autoplayer::menu_page> autoplayer::page_of(const game::place_building& panel) const {
  for (game::cycle_buildings* c : screen_.every<game::cycle_buildings>())
    for (std::size_t k = 0; k < c->canvas_array.size(); ++k)
      if (c->canvas_array[k] != nullptr && lies_under(panel.owner(), *c->canvas_array[k]))
        return menu_page{c, static_cast<int>(k)};
  return std::nullopt;
}

bool autoplayer::unlocked(const game::place_building& panel) const {
  // Page k of the building menu opens at level k + 1.
  const auto page = page_of(panel);
  return !page || page->number + 1 <= level_;
}

void autoplayer::walk(double dt) {
  if (!target_ || standing_at(*target_)) return;
  const double north = (target_->latitude - walker_.latitude()) * metres_per_degree;
  const double east =
      (target_->longitude - walker_.longitude()) * metres_per_degree * std::cos(walker_.latitude() * M_PI / 180.0);
  const double distance = std::hypot(north, east);
  const double step = walking_speed * std::max(dt, 0.0);
  if (distance <= step) {
    walker_.move_to(target_->latitude, target_->longitude);
    arrived_at_ = elapsed_;
    return;
  }
  walker_.walk(east / distance * step, north / distance * step);
}

void autoplayer::walk_to(const autoplay_place& p) {
  if (target_ && target_->latitude == p.latitude && target_->longitude == p.longitude) return;
  target_ = p;
}

bool autoplayer::standing_at(const autoplay_place& p) const {
  return walker_.latitude() == p.latitude && walker_.longitude() == p.longitude;
}

autoplay_place autoplayer::place_of_world(float x, float z) const {
  const engine::vector3 c = game::map_reader::centre;
  return {mercator_projection::yToLat(static_cast<double>(c.z) + static_cast<double>(z)),
          mercator_projection::xToLon(static_cast<double>(c.x) + static_cast<double>(x))};
}

autoplay_place autoplayer::next_free_spot() {
  // Spots on a square grid around where play began, nearest first, each far enough from the
  // others for the placement's free-space test.
  float radius = 50.0f;
  for (const game::place_building* p : screen_.every<game::place_building>()) radius = std::max(radius, p->sphere_radius);
  const double spacing = radius * 1.1 + 2.0;
  const double x0 = mercator_projection::lonToX(origin_->longitude);
  const double z0 = mercator_projection::latToY(origin_->latitude);
  const engine::vector3 c = game::map_reader::centre;
  std::vector<std::pair<int, int>> cells;
  for (int i = -8; i <= 8; ++i)
    for (int j = -8; j <= 8; ++j) cells.emplace_back(i, j);
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
  });
  while (spot_ < static_cast<int>(cells.size())) {
    const auto [i, j] = cells[static_cast<std::size_t>(spot_++)];
    const double x = x0 + i * spacing, z = z0 + j * spacing;
    const engine::vector3 world{static_cast<float>(x - c.x), 0.3f, static_cast<float>(z - c.z)};
    if (!screen_.rt().current().overlap_sphere(world, radius + 1.0f).empty()) continue;
    return {mercator_projection::yToLat(z), mercator_projection::xToLon(x)};
  }
  // Every spot tried: start over, the refusals say which are taken.
  spot_ = 0;
  return *origin_;
}

void autoplayer::fail(const std::string& why) {
  if (finished_) return;
  failure_ = "autoplay: " + why;
  screen_.rt().log().error(failure_);
  finished_ = true;
}

void autoplayer::cut_short(const std::string& why) {
  if (finished_) return;
  fail("the run ended (" + why + ") at level " + std::to_string(level_) + " (" + state_line() + ")");
}

}  // namespace vantorel::app
