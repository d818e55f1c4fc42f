// The account form as a new player meets it: typing the three names, the prompt for a short one,
// and the save file and the next scene once all three are long enough; a returning player never
// sees it.
#include "scenes/account_form.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/support/on_screen.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

struct form_world {
  test::scratch_dir dir{"form"};
  engine::runtime rt;

  form_world() {
    rt.set_data_dir(dir.path());
    rt.set_screen({450, 800});
    rt.clock().set_local(2026, 12, 23, 21, 0, 0.0, std::chrono::minutes(60));
    register_account_form(rt);
    rt.register_scene("start_up", 1, [](engine::scene& s, engine::runtime&) { s.create_object("start"); });
  }
  void begin() {
    rt.load_scene_now(account_form_index);
    rt.step(0.02f);
  }
  // Types into the entry the way the window does: the entry's text is what was typed.
  void type(const char* entry, const std::string& text) {
    rt.find_object(entry)->get_component<engine::text_entry>()->text = text;
  }
  void submit() {
    ASSERT_EQ(engine::press_by_label(rt.current(), account_form_text::submit), 1);
    rt.step(0.02f);
  }
  bool prompt_shown() { return rt.find_object("set_fields") != nullptr; }
};

TEST(account_form, a_short_name_shows_the_prompt_and_three_good_names_found_the_empire) {
  form_world w;
  w.begin();
  ASSERT_EQ(w.rt.current().name(), "account_form");
  EXPECT_FALSE(w.prompt_shown());
  // The submit button is where a finger finds it.
  auto* submit = w.rt.find_object("submit")->get_component<engine::button>();
  const engine::vector2 at = engine::screen_box_of(*submit, {450.0f, 800.0f}).centre();

  const char* const entries[] = {"user_name", "empire_name", "capital_name"};
  for (const char* short_one : entries) {
    SCOPED_TRACE(short_one);
    for (const char* e : entries) w.type(e, "Ab");
    w.type(short_one, "A");
    ASSERT_EQ(engine::touch_ui(w.rt.current(), {450.0f, 800.0f}, at), submit);
    w.rt.step(0.02f);
    EXPECT_TRUE(w.prompt_shown());
    EXPECT_EQ(w.rt.current().name(), "account_form");
    EXPECT_FALSE(std::filesystem::exists(game::save_file_path(w.rt)));
  }

  w.type("user_name", "Zo");
  w.type("empire_name", " Vantoria ");
  w.type("capital_name", "Kirchberg");
  w.submit();
  EXPECT_EQ(w.rt.current().name(), "start_up");
  const game::save_document saved = game::load_save_file(game::save_file_path(w.rt));
  EXPECT_EQ(game::read_string(saved, "empire_name"), " Vantoria ");
  EXPECT_EQ(game::read_int(saved, "user_level"), 1);
  EXPECT_EQ(game::read_string(saved, "last_battle"), "20261223");
}

TEST(account_form, a_returning_player_goes_straight_on) {
  form_world w;
  std::ofstream(game::save_file_path(w.rt)) << "{}";
  w.begin();
  EXPECT_EQ(w.rt.current().name(), "start_up");
}

TEST(account_form, every_entry_and_button_fits_a_narrow_phone) {
  form_world w;
  w.begin();
  for (engine::ui_element* e : w.rt.current().find_components<engine::ui_element>()) {
    SCOPED_TRACE(e->owner().name());
    test::expect_on_screen(*e, {450.0f, 800.0f});
  }
}

}  // namespace
}  // namespace vantorel::scenes
