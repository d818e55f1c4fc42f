/*
 * Stacks the tutorial's pages on one rectangle and keeps one of them active at a time. Pages,
 * arrows and the close button are all children of one root object, so switching the root shows or
 * hides the whole tutorial. Which page is up depends on a static number in the paging component,
 * which the arrow buttons drive. The Help button stays outside the root, because it must be there
 * to press while the tutorial is closed.
 */
#include "scenes/tutorial.hpp"

#include <array>
#include <string>

#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/ui/close_menu.hpp"
#include "game/ui/cycle_buildings_tutorial.hpp"
#include "game/ui/open_menu.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

// Both pointers refer to string literals, which live as long as the program. The title goes in
// without its number, which is added when the page is built.
struct page_text {
  const char* title;
  const char* body;
};

// How to play, one idea a page, in the order a new player meets them.
constexpr std::array<page_text, 8> pages{{
    {"Your empire",
     "Vantorel is played on the real streets around you. The blue marker is you: walk, and it walks "
     "with you. Drag to turn the view, pinch or turn the wheel to zoom, and press View to look "
     "straight down."},
    {"Build",
     "Open the building menu to see what each building costs. A building stands where you stand, paid from "
     "your stock, and not too close to another one. Start with a city: you have enough for one now."},
    {"Produce",
     "Every building makes its resource by itself, a unit at a time up to what it can hold, even "
     "while the game is closed. The numbers above it show what it holds and when the next unit is "
     "ready."},
    {"Collect",
     "Walk near your buildings: every 2 seconds one unit from each building in reach goes to your "
     "stock. The ring around a building shows how near you must be."},
    {"Resources",
     "Pawns, food, coal and gears pay for buildings and are won or lost in battles. Your stock is on "
     "the resource panel; its button slides it in and out."},
    {"Levels",
     "Each level has a goal: press Level to see yours. Reaching a level opens the next page of the "
     "building menu: farms at level 2, mines at 3, factories at 4, windmills at 5. Level 10 is the "
     "highest."},
    {"Battles",
     "From level 5 an enemy camp may appear near the middle of your map, at most once a day. Touch "
     "it to fight: pick one of six moves, and the report tells you what you won or lost."},
    {"Badges",
     "Ten badges reward what you do: the highest level, many farms, many battles, a windmill, "
     "great riches, and reading this tutorial once you are level 5. Press Got it to start; Help "
     "brings these pages back."},
}};

constexpr engine::vector2 tutorial_size{style::panel_width, 440.0f};
constexpr engine::vector2 arrow_size{64.0f, style::button_height};
// The close button shares the bottom row with the two arrows. It starts at half the panel's width
// less 80, and the left arrow ends at the margin plus 64, so the panel must be at least 288 plus
// two margins wide to keep them apart.
constexpr engine::vector2 close_size{160.0f, style::button_height};

}  // namespace

void make_tutorial(engine::scene& s) {
  engine::scene_object& tutorial = s.create_object("tutorial");
  const engine::ui_rect rect{{0.5f, 0.5f}, {0.0f, 0.0f}, tutorial_size};
  std::vector<engine::scene_object*> page_objects;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Pages count from 1 on screen, so index 1 gives "tutorial_page_2" and the title "2/8  Build".
    // The 8 is written out and must change together with the number of pages.
    engine::scene_object& page =
        style::make_panel(s, "tutorial_page_" + std::to_string(i + 1), rect,
                          std::to_string(i + 1) + "/8  " + pages[i].title, &tutorial);
    // The body starts 64 below the page's top, and its height is what remains above the button
    // row, less one margin, so a long text has to fit there without reaching the buttons.
    style::add_text(s, page, page.name() + "_text", pages[i].body, 64.0f,
                    tutorial_size.y - 64.0f - style::button_height - 2.0f * style::margin);
    // Kept in page order, because the paging number is an index into this list counted from 0. A
    // number outside 0 to 7 would leave every page hidden in the loop below.
    page_objects.push_back(&page);
  }
  // The page number is kept for the whole run: the tutorial shows the page the player left it at.
  for (std::size_t i = 0; i < page_objects.size(); ++i)
    page_objects[i]->set_active(static_cast<int>(i) == game::cycle_buildings_tutorial::current_canvas_num);

  const float bottom = tutorial_size.y - style::button_height - style::margin;
  // The arrows hang on an object beside the pages, not on a page, so they stay when a page is
  // hidden. It is made after the pages because later objects are drawn over earlier ones.
  engine::scene_object& pager = s.create_object("tutorial_pager", &tutorial);
  auto& cycle = pager.add_component<game::cycle_buildings_tutorial>();
  cycle.canvas_array = page_objects;
  style::add_screen_button(s, "tutorial_previous", tutorial_text::previous,
                           style::inside(rect, style::margin, bottom, arrow_size), style::colours::button, &pager)
      .bind(&cycle, &game::cycle_buildings_tutorial::left_cycle);
  style::add_screen_button(s, "tutorial_next", tutorial_text::next,
                           style::inside(rect, tutorial_size.x - style::margin - arrow_size.x, bottom, arrow_size),
                           style::colours::button, &pager)
      .bind(&cycle, &game::cycle_buildings_tutorial::right_cycle);

  // The help button opens the tutorial; it sits at the top left, out of the way of the map.
  auto& help = style::add_screen_button(s, "tutorial_button", tutorial_text::help,
                                        {{0.0f, 1.0f}, {48.0f, -36.0f}, {80.0f, style::button_height}});
  auto& opener = help.owner().add_component<game::open_menu>();
  opener.type = "tutorial";
  // The root is opened, not a single page, so the choice of page stays with the paging component.
  opener.level_textbox = &tutorial;
  help.bind(&opener, &game::open_menu::open_level_textbox_canvas);

  // As a child of the root, this button disappears with the tutorial it closes.
  auto& close = style::add_screen_button(s, "tutorial_close", tutorial_text::close,
                                         style::inside(rect, (tutorial_size.x - close_size.x) * 0.5f, bottom, close_size),
                                         style::colours::confirm, &tutorial);
  auto& closer = close.owner().add_component<game::close_menu>();
  closer.canvas = &tutorial;
  // The closer needs the Help button's object, which also holds the opener, so Help has to be made
  // before this point.
  closer.tutorial_button = &help.owner();
  close.bind(&closer, &game::close_menu::canvas_close_tutorial);

  // Closed until open_menu opens it for a new player.
  tutorial.set_active(false);
}

}  // namespace vantorel::scenes
