// The menu buttons as a player presses them: the tutorial, panels that open and close, the
// building menu's pages by level, the tutorial's pages, the level text boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.hpp"
#include "game/ui/close_menu.hpp"
#include "game/ui/cycle_buildings.hpp"
#include "game/ui/cycle_buildings_tutorial.hpp"
#include "game/ui/level_textbox_script.hpp"
#include "game/ui/open_menu.hpp"
#include "tests/game/ui/ui_world.hpp"

namespace vantorel::game {
namespace {

using test_support::button_object;
using test_support::hidden;
using test_support::ui_world;

// A button labelled `label` on `object` that calls `method` of `script`.
template <class T> void bind_button(engine::scene_object& object, const std::string& label, T* script, void (T::*method)()) {
  // Each call adds another button, so one object can carry several, such as "Build" and "Show" or
  // "<" and ">". The label is what press_by_label looks for, so it should be unique within a
  // scene.
  auto& b = object.add_component<engine::button>();
  b.label = label;
  b.bind(script, method);
}

// The tutorial: its button, the panel, and the panel's close button.
struct tutorial_world : ui_world {
  // Both pointers are filled while the scene is built, in the constructor, and point to objects
  // that belong to the scene.
  engine::scene_object* panel = nullptr;
  open_menu* menu = nullptr;

  explicit tutorial_world(int level) : ui_world(level) {
    load([this](engine::scene& s) {
      // The panel starts hidden, so if it is visible after loading, open_menu has opened it.
      panel = hidden(s, "tutorial");
      engine::scene_object& opener = button_object(s, "tutorial_button");
      menu = &opener.add_component<open_menu>();
      menu->type = "tutorial";
      menu->level_textbox = panel;
      bind_button(opener, "?", menu, &open_menu::open_level_textbox_canvas);
      engine::scene_object& closer = button_object(s, "tutorial_close");
      auto& close = closer.add_component<close_menu>();
      close.canvas = panel;
      // The closer is given the opener's object because closing the tutorial must also set the
      // menu's state back to "closed"; otherwise the next press of "?" would find it open already
      // and earn no badge.
      close.tutorial_button = &opener;
      bind_button(closer, "Got it", &close, &close_menu::canvas_close_tutorial);
    });
  }
  void press(const char* label) { engine::press_by_label(rt.current(), label); }
};

TEST(tutorial, opens_by_itself_up_to_level_one_without_earning_the_badge) {
  // The limit lies between 1 and 2: level 1 still opens the tutorial, level 2 does not.
  const std::pair<int, bool> rows[] = {{0, true}, {1, true}, {2, false}, {10, false}};
  for (const auto& [level, shown] : rows) {
    SCOPED_TRACE(level);
    tutorial_world w(level);
    EXPECT_EQ(w.panel->active_self(), shown);
    EXPECT_EQ(w.menu->state, shown ? "open" : "closed");
    // The badge flag is static and so outlives a world; this also fails if a badge from an earlier
    // test carries over.
    EXPECT_FALSE(open_menu::tutorial_achievement);
    // Opening by itself is silent, as the click belongs to a button press.
    EXPECT_TRUE(w.played().empty());
  }
}

TEST(tutorial, its_button_only_opens_and_after_closing_opens_again_earning_the_badge) {
  tutorial_world w(1);
  w.press("?");  // open already: only the sound
  EXPECT_TRUE(w.panel->active_self());
  EXPECT_FALSE(open_menu::tutorial_achievement);
  EXPECT_EQ(w.played(), (std::vector<std::string>{"click"}));

  w.press("Got it");
  EXPECT_FALSE(w.panel->active_self());
  EXPECT_EQ(w.menu->state, "closed");
  w.press("?");
  EXPECT_TRUE(w.panel->active_self());
  EXPECT_TRUE(open_menu::tutorial_achievement);
  w.press("?");  // a second press leaves it open
  EXPECT_TRUE(w.panel->active_self());
  // One click per press: "?", "Got it", "?" and "?" make four, whether or not the press changed
  // anything.
  EXPECT_EQ(w.played().size(), 4u);
}

TEST(tutorial, a_save_file_that_cannot_be_read_leaves_it_closed_and_is_logged) {
  ui_world w;
  // Replaces the save file with JSON cut off after a key. This has to happen before the scene
  // loads, because the tutorial decides at the start whether to open.
  std::ofstream(save_file_path(w.rt), std::ios::trunc) << "{\"user_level\":";
  engine::scene_object* panel = nullptr;
  w.load([&panel](engine::scene& s) {
    panel = hidden(s, "tutorial");
    auto& menu = button_object(s, "tutorial_button").add_component<open_menu>();
    menu.type = "tutorial";
    menu.level_textbox = panel;
  });
  EXPECT_FALSE(panel->active_self());
  // The log names the object that holds the script, so the scene's faulty button can be found.
  EXPECT_TRUE(w.logged("tutorial_button"));
}

TEST(menu_panel, a_menu_button_toggles_its_panel_and_an_open_only_button_keeps_the_state) {
  ui_world w(4);
  engine::scene_object* panel = nullptr;
  open_menu* menu = nullptr;
  w.load([&](engine::scene& s) {
    panel = hidden(s, "buildings");
    engine::scene_object& opener = button_object(s, "buildings_button");
    menu = &opener.add_component<open_menu>();
    menu->type = "buildings";
    menu->level_textbox = panel;
    // Both buttons sit on the opener and share one script: "Build" toggles, while "Show" only
    // opens.
    bind_button(opener, "Build", menu, &open_menu::open_level_textbox_canvas);
    bind_button(opener, "Show", menu, &open_menu::open_canvas);
    engine::scene_object& closer = button_object(s, "buildings_close");
    auto& close = closer.add_component<close_menu>();
    close.canvas = panel;
    bind_button(closer, "Close", &close, &close_menu::canvas_close);
  });
  EXPECT_FALSE(panel->active_self());  // only the tutorial opens by itself
  struct step {
    const char* press;
    bool shown;
    const char* state;
  };
  // The toggle follows the stored state, not what is visible. "Show" and "Close" change the panel
  // and leave the state alone, so after "Build" and "Close" the panel is hidden but the state is
  // still "open"; the next "Build" then only sets it to "closed" and nothing appears.
  const step steps[] = {{"Build", true, "open"},  {"Build", false, "closed"}, {"Show", true, "closed"},
                        {"Close", false, "closed"}, {"Build", true, "open"},    {"Close", false, "open"},
                        {"Build", false, "closed"}};
  for (const step& st : steps) {
    engine::press_by_label(w.rt.current(), st.press);
    EXPECT_EQ(panel->active_self(), st.shown) << st.press;
    EXPECT_EQ(menu->state, st.state) << st.press;
  }
  // Opening a panel of another type, by either button, must not earn the tutorial's badge.
  EXPECT_FALSE(open_menu::tutorial_achievement);
  EXPECT_EQ(w.played().size(), 7u);
}

// A row of pages, page 0 shown, with left and right buttons.
template <class Cycle> struct paged_world : ui_world {
  std::vector<engine::scene_object*> pages;
  Cycle* cycle = nullptr;

  paged_world(int level, int page_count) : ui_world(level) {
    load([this, page_count](engine::scene& s) {
      for (int i = 0; i < page_count; ++i) pages.push_back(hidden(s, "page" + std::to_string(i)));
      pages[0]->set_active(true);
      engine::scene_object& buttons = button_object(s, "pager");
      cycle = &buttons.add_component<Cycle>();
      // The script gets its own copy of the list, so a test can shorten it while shown_page still
      // looks at all the pages.
      cycle->canvas_array = pages;
      bind_button(buttons, "<", cycle, &Cycle::left_cycle);
      bind_button(buttons, ">", cycle, &Cycle::right_cycle);
    });
  }
  void press(const char* label, int times) {
    for (int i = 0; i < times; ++i) engine::press_by_label(rt.current(), label);
  }
  // The one page shown, or -1 when not exactly one is.
  int shown_page() const {
    // Here -1 means none found yet and -2 more than one. With pages 1 and 3 active the value goes
    // from -1 to 1 to -2 and stays there, and both negative values are returned as -1.
    int shown = -1;
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->active_self()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown < 0 ? -1 : shown;
  }
};

TEST(building_menu, the_pages_unlock_with_the_level_and_stop_at_both_ends) {
  // The lowest level a file can hold, and 0, keep the menu on its first page.
  const std::pair<int, int> rows[] = {{-2147483647 - 1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {10, 4}};
  // The last page is level - 1 held between 0 and 4: level 3 gives 2, level 10 gives 4. The lowest
  // int is included because subtracting 1 from it would overflow.
  for (const auto& [level, last_page] : rows) {
    SCOPED_TRACE(level);
    paged_world<cycle_buildings> w(level, 5);
    // Seven presses are more than the four steps between five pages, so the extra ones test that
    // the pager stops at the end instead of wrapping or running past it.
    w.press(">", 7);
    EXPECT_EQ(w.shown_page(), last_page);
    EXPECT_EQ(cycle_buildings::current_canvas_num, last_page);
    w.press("<", 7);
    EXPECT_EQ(w.shown_page(), 0);
    EXPECT_EQ(cycle_buildings::current_canvas_num, 0);
  }
}

TEST(building_menu, a_level_reached_during_play_unlocks_the_next_page_at_once) {
  paged_world<cycle_buildings> w(1, 5);
  w.press(">", 1);
  EXPECT_EQ(w.shown_page(), 0);
  // The scene is not reloaded, so the new page can open only if the level is looked up again at
  // the press.
  w.set_level(2);
  w.press(">", 1);
  EXPECT_EQ(w.shown_page(), 1);
}

TEST(building_menu, a_missing_page_is_logged_and_leaves_the_shown_page_as_it_was) {
  paged_world<cycle_buildings> w(5, 5);
  w.cycle->canvas_array.resize(2);  // a scene that wired only two pages
  // The first press reaches page 1; the other two ask for page 2, which the shortened list lacks.
  // The check must come before page 1 is hidden, or no page would be left on screen.
  w.press(">", 3);
  EXPECT_EQ(w.shown_page(), 1);
  EXPECT_EQ(cycle_buildings::current_canvas_num, 1);
  EXPECT_TRUE(w.logged("page 2 is not wired"));
}

TEST(tutorial_pages, go_from_page_zero_to_page_seven_whatever_the_level_and_reset_only_the_number) {
  paged_world<cycle_buildings_tutorial> w(1, 8);
  // Ten presses for seven steps, at level 1, which would hold the building menu on page 0.
  w.press(">", 10);
  EXPECT_EQ(w.shown_page(), 7);
  EXPECT_EQ(cycle_buildings::current_canvas_num, 0);  // the building menu's own number is apart
  w.press("<", 3);
  EXPECT_EQ(w.shown_page(), 4);
  // After the reset the number and the screen disagree: the number is 0 while page 4 stays
  // visible. Left presses then do nothing, since they go by the number.
  w.cycle->reset_num();
  EXPECT_EQ(cycle_buildings_tutorial::current_canvas_num, 0);
  EXPECT_EQ(w.shown_page(), 4);  // no page shown or hidden
  w.press("<", 1);               // at 0: nothing
  EXPECT_EQ(w.shown_page(), 4);
  w.press("<", 10);
  EXPECT_EQ(w.shown_page(), 4);
}

struct level_button_world : ui_world {
  std::vector<engine::scene_object*> boxes;
  level_textbox_script* script = nullptr;

  explicit level_button_world(int level) : ui_world(level) {
    load([this](engine::scene& s) {
      // Names count from 1 but the list from 0, so the box for level 4 is boxes[3].
      for (int i = 1; i <= 10; ++i) boxes.push_back(hidden(s, "level_text_" + std::to_string(i)));
      engine::scene_object& b = button_object(s, "level_button");
      script = &b.add_component<level_textbox_script>();
      script->level_textbox = boxes;
      bind_button(b, "Level", script, &level_textbox_script::open_level_textbox_canvas);
    });
  }
  void press() { engine::press_by_label(rt.current(), "Level"); }
  // Returns levels rather than indexes, in rising order, and lists all visible boxes, so a box
  // left open by mistake shows up too.
  std::vector<int> shown() const {
    std::vector<int> levels;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i]->active_self()) levels.push_back(static_cast<int>(i) + 1);
    return levels;
  }
};

TEST(level_button, shows_and_hides_the_text_box_of_the_current_level) {
  for (int level : {1, 4, 10}) {
    SCOPED_TRACE(level);
    level_button_world w(level);
    w.press();
    // Comparing the whole list proves that no other box opened along with the right one.
    EXPECT_EQ(w.shown(), std::vector<int>{level});
    EXPECT_EQ(w.script->state, "open");
    w.press();
    EXPECT_TRUE(w.shown().empty());
    EXPECT_EQ(w.script->state, "closed");
    EXPECT_EQ(w.played().size(), 2u);
  }
}

TEST(level_button, a_level_risen_between_presses_hides_the_new_box_and_leaves_the_old_one) {
  level_button_world w(2);
  w.press();
  w.set_level(3);
  // The state is "open", so this press closes, but it picks the box by the new level: box 3,
  // already hidden, is hidden again and box 2 stays. The next press opens box 3 beside it.
  w.press();
  EXPECT_EQ(w.shown(), std::vector<int>{2});
  w.press();
  EXPECT_EQ(w.shown(), (std::vector<int>{2, 3}));
}

TEST(level_button, a_level_outside_one_to_ten_shows_nothing_and_keeps_the_state) {
  // 0 and 11 lie just outside the range; the lowest int would overflow if 1 were subtracted to get
  // an index before the range is checked.
  for (int level : {0, -3, 11, -2147483647 - 1}) {
    SCOPED_TRACE(level);
    level_button_world w(level);
    w.press();
    EXPECT_TRUE(w.shown().empty());
    EXPECT_EQ(w.script->state, "closed");
    EXPECT_TRUE(w.logged("no text box for level " + std::to_string(level)));
    EXPECT_EQ(w.played().size(), 1u);  // the press still clicks
  }
}

}  // namespace
}  // namespace vantorel::game
