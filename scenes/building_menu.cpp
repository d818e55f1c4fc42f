/*
 * Builds the menu in which the player looks through the building types and places one. The root
 * object carries one cycle_buildings that the arrow buttons of the pages share, while each page
 * has its own place_building with the costs, labels and pop-ups of its type. A press on Build here
 * goes to that page's place_building, and a press on an arrow goes to the shared cycler. The
 * object named "player" has to be in the scene beforehand, as the pages look it up while they are
 * made.
 */
#include "scenes/building_menu.hpp"

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/ui.hpp"
#include "game/economy/place_building.hpp"
#include "game/ui/cycle_buildings.hpp"
#include "game/ui/open_menu.hpp"
#include "scenes/economy_balance.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

constexpr engine::vector2 page_size{style::panel_width, 470.0f};
constexpr float row_height = 34.0f;
// The pages stand above the row of buttons along the bottom of the screen.
constexpr float bottom_row = 100.0f;
// Four cost rows of 34 from here end at 112 + 136 = 248, clear of the build button at 272.
constexpr float costs_top = 112.0f;

// "pawns", "food", ... as a sentence says it.
std::string resource_words(std::string_view resource) {
  std::string words(balance::resource_title(resource));
  // Shifts the first letter within ASCII, so 'P' becomes 'p'. The title must not be empty and must
  // start with a capital from A to Z; another character would turn into something unrelated.
  words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return words;
}

std::string describe(const balance::building_type& type) {
  // The cast drops any fraction of the period, so 90.5 would read as 90. The upper figure is one
  // more than capacity: a capacity of 9 reads as "up to 10".
  return "Makes " + resource_words(type.resource) + ": 1 every " + std::to_string(static_cast<long>(type.period)) +
         " s, up to " + std::to_string(type.capacity + 1) + ". Stand in its ring to collect.";
}

// One cost: the resource's name in its colour, and the label place_building fills (": 50").
engine::text_label& add_cost(engine::scene& s, engine::scene_object& page, std::string_view resource, int row) {
  const float y = costs_top + row_height * static_cast<float>(row);
  const engine::colour tint = style::resource_colour(resource);
  style::add_text(s, page, page.name() + "_" + std::string(resource) + "_name", std::string(balance::resource_title(resource)), y, row_height, style::body_size,
                  tint, style::margin, 120.0f);
  // Begins at 140, where the resource's name of 120 wide has ended, and stays empty until
  // place_building writes the cost into it.
  return style::add_text(s, page, page.name() + "_" + std::string(resource) + "_cost", "", y, row_height,
                         style::body_size, tint, 140.0f, 120.0f);
}

engine::scene_object& make_page(engine::scene& s, engine::scene_object& menu, const balance::building_type& type,
                                engine::scene_object& original, game::cycle_buildings& pages) {
  // The type's name goes in front of the names of the page's objects, which keeps the five pages'
  // labels, buttons and pop-ups apart within one scene.
  const std::string name(type.name);
  // The panel is positioned by its centre, so half its height is added: 100 + 470 / 2 = 335 puts
  // the lower edge 100 above the bottom of the screen.
  engine::scene_object& page =
      style::make_panel(s, name + "_page", {{0.5f, 0.0f}, {0.0f, bottom_row + page_size.y * 0.5f}, page_size}, type.title, &menu);
  style::add_text(s, page, name + "_about", describe(type), 52.0f, 56.0f, style::small_size);

  // The placement's two sounds are the first two audio sources of its object: accepted, refused.
  auto& accepted = page.add_component<engine::audio_source>();
  accepted.clip = {"accept", "sounds/accept.wav"};
  auto& refused = page.add_component<engine::audio_source>();
  refused.clip = {"refused", "sounds/refused.wav"};

  auto& placing = page.add_component<game::place_building>();
  placing.current_building = &original;
  placing.player = s.find_object("player");
  placing.sphere_radius = balance::placing_radius;
  placing.pawn_cost = type.pawns;
  placing.food_cost = type.food;
  placing.coal_cost = type.coal;
  placing.gear_cost = type.gears;
  placing.pawn_cost_text = &add_cost(s, page, "pawn", 0);
  placing.food_cost_text = &add_cost(s, page, "food", 1);
  placing.coal_cost_text = &add_cost(s, page, "coal", 2);
  placing.gear_cost_text = &add_cost(s, page, "gears", 3);
  // Stands to the right of the cost rows, which end at 140 + 120 = 260, and spans 290 to 390 of
  // the 410 wide page.
  placing.buildable_text = &style::add_text(s, page, name + "_buildable", "", costs_top, 48.0f, style::title_size,
                                            style::colours::title, 290.0f, 100.0f);

  const std::string title(type.title);
  placing.pop_up_too_close = &style::make_popup(
      s, name + "_too_close", "Too close",
      "Something stands within " + std::to_string(static_cast<int>(balance::placing_radius)) +
          " m of you. Walk away from your other buildings and try again.");
  placing.pop_up_lack_resources = &style::make_popup(
      s, name + "_lacking", "Not enough", "You cannot pay for a " + title + " yet. Collect from your buildings first.");
  placing.pop_up_built =
      &style::make_popup(s, name + "_built", "Built", "Your " + title + " stands where you are. Stay in its ring to collect its " +
                                                          resource_words(type.resource) + ".");

  const float wide = page_size.x - 2.0f * style::margin;
  style::add_button(s, page, name + "_build", "Build here", style::margin, 272.0f, {wide, style::button_height},
                    style::colours::confirm)
      .bind(&placing, &game::place_building::create_building);
  const engine::vector2 arrow{90.0f, style::button_height};
  style::add_button(s, page, name + "_previous", "<", style::margin, 336.0f, arrow)
      .bind(&pages, &game::cycle_buildings::left_cycle);
  // Measured back from the right edge, so that it mirrors the previous button whatever the panel's
  // width.
  style::add_button(s, page, name + "_next", ">", page_size.x - style::margin - arrow.x, 336.0f, arrow)
      .bind(&pages, &game::cycle_buildings::right_cycle);
  return page;
}

}  // namespace

void make_building_menu(engine::scene& s, const std::array<engine::scene_object*, 5>& templates) {
  engine::scene_object& menu = s.create_object("building_menu");
  auto& open = style::add_screen_button(s, "build_button", "Build",
                                        {{0.0f, 0.0f}, {60.0f, 60.0f}, {100.0f, style::button_height}},
                                        style::colours::confirm);
  // The opener sits on the button's object and not on the menu, so hiding the menu leaves it
  // alone.
  auto& opener = open.owner().add_component<game::open_menu>();
  opener.level_textbox = &menu;
  open.bind(&opener, &game::open_menu::open_level_textbox_canvas);

  auto& pages = menu.add_component<game::cycle_buildings>();
  // One index picks both the type and its template. A template out of order would be placed under
  // another type's title and costs.
  for (std::size_t i = 0; i < templates.size(); ++i) {
    engine::scene_object& page = make_page(s, menu, balance::buildings[i], *templates[i], pages);
    // A page's own close button closes the menu for the Build button too, whose next press opens
    // it again instead of hiding what is already hidden.
    style::add_close_button(s, page, &menu).bind([&opener] { opener.state = "closed"; });
    // The position in canvas_array is the number that current_canvas_num counts by. That number is
    // static and so outlives the scene: at 2, the third page is the one left active below.
    pages.canvas_array.push_back(&page);
  }
  // The page the player last looked at in this run is the one shown.
  for (std::size_t i = 0; i < pages.canvas_array.size(); ++i)
    pages.canvas_array[i]->set_active(static_cast<int>(i) == game::cycle_buildings::current_canvas_num);
  menu.set_active(false);
}

}  // namespace vantorel::scenes
