/*
 * Drives the account form as a player does, filling the labels and pressing submit, then looks at
 * the save file, the log and the current scene. The fixture builds a fresh runtime with the form
 * at index 0 and an empty scene at index 1, so reaching index 1 means the form was left. A test
 * loads scene 0 first, since that creates the form, and runs at least one frame before it checks
 * which scene is current. A save file written before the load plays the part of an account that
 * already exists.
 */
#include "game/save/user_data.hpp"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

namespace fs = std::filesystem;

// The account form scene (build index 0) and an empty scene after it.
struct form_scene {
  // Declared before rt, so the directory is built first and destroyed last, and the runtime does
  // not outlive it.
  test::scratch_dir dir{"user_data"};
  engine::runtime rt;
  user_data* form = nullptr;
  engine::button* submit = nullptr;

  form_scene() {
    rt.set_data_dir(dir.path());
    rt.clock().set_local(2024, 3, 5, 23, 30, 0.0, std::chrono::minutes{-300});
    // The builder captures this and fills form and submit, which stay null until scene 0 is
    // loaded. Call enter and prompt_shown only after that, and do not copy or move the fixture.
    rt.register_scene("account", 0, [this](engine::scene& s, engine::runtime&) {
      auto& name = s.create_object("user_name_entry").add_component<engine::text_label>();
      auto& empire = s.create_object("empire_name_entry").add_component<engine::text_label>();
      auto& capital = s.create_object("capital_name_entry").add_component<engine::text_label>();
      auto& prompt = s.create_object("set_fields");
      prompt.set_active(false);
      form = &s.create_object("form").add_component<user_data>();
      form->entered_user_name = &name;
      form->entered_empire_name = &empire;
      form->entered_capital_name = &capital;
      form->set_fields = &prompt;
      submit = &s.create_object("submit").add_component<engine::button>();
      submit->bind(form, &user_data::submit_data);
    });
    rt.register_scene("location_start", 1, [](engine::scene&, engine::runtime&) {});
  }

  std::string save_path() const { return (dir.path() / "user_data.json").string(); }
  int scene_index() const { return rt.current().build_index(); }
  bool prompt_shown() const { return form->set_fields->active_self(); }
  void enter(const std::string& name, const std::string& empire, const std::string& capital) {
    form->entered_user_name->text = name;
    form->entered_empire_name->text = empire;
    form->entered_capital_name->text = capital;
  }
};

TEST(user_data, an_existing_save_file_skips_the_form_whatever_it_holds) {
  for (const char* content : {"", "not json at all", "{\"user_name\":\"Old\"}"}) {
    SCOPED_TRACE(content);
    form_scene f;
    // Written before the load, because the file must be there when the form starts. Its existence
    // alone decides, so empty and broken contents skip the form too and stay unchanged.
    std::ofstream(f.save_path()) << content;
    f.rt.load_scene_now(0);
    EXPECT_EQ(f.form->user_save_data, f.save_path());
    f.rt.step(0.02f);
    EXPECT_EQ(f.scene_index(), 1);
    EXPECT_EQ(test::read_text(f.save_path()), content);
  }
}

TEST(user_data, without_a_save_file_the_form_stays) {
  form_scene f;
  f.rt.load_scene_now(0);
  f.rt.run_frames(3, 0.02f);
  EXPECT_EQ(f.scene_index(), 0);
  EXPECT_FALSE(f.prompt_shown());
  EXPECT_FALSE(fs::exists(f.save_path()));
}

TEST(user_data, each_name_needs_two_characters) {
  struct row {
    const char* name;
    const char* empire;
    const char* capital;
    bool accepted;
    const char* logged;
  };
  // The logged number is the length of the user name alone, even when another field is the short
  // one: the row with empire "e" logs 9. Characters are counted, not bytes, so "Øl", three bytes
  // long, gives 2.
  const row rows[] = {
      {"ab", "cd", "ef", true, "Entered User Name: 2"},
      {"a", "Long Empire", "Long Capital", false, "Entered User Name: 1"},
      {"Long Name", "e", "Long Capital", false, "Entered User Name: 9"},
      {"Long Name", "Long Empire", "c", false, "Entered User Name: 9"},
      {"", "", "", false, "Entered User Name: 0"},
      {"  ", "  ", "  ", true, "Entered User Name: 2"},  // spaces count; nothing is trimmed
      {"é", "Long Empire", "Long Capital", false, "Entered User Name: 1"},  // two bytes, one letter
      {"Øl", "Ær", "Ås", true, "Entered User Name: 2"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.name) + "|" + r.empire + "|" + r.capital);
    form_scene f;
    f.rt.load_scene_now(0);
    f.enter(r.name, r.empire, r.capital);
    f.submit->press();
    // Exactly one line per press, for refused entries too.
    EXPECT_EQ(f.rt.log().count(r.logged), 1u);
    EXPECT_EQ(f.prompt_shown(), !r.accepted);
    EXPECT_EQ(fs::exists(f.save_path()), r.accepted);
    f.rt.step(0.02f);
    EXPECT_EQ(f.scene_index(), r.accepted ? 1 : 0);
  }
}

TEST(user_data, a_valid_form_creates_the_account_compactly_with_the_starting_values) {
  form_scene f;
  f.rt.load_scene_now(0);
  f.enter(" Zoë ", "Ærø Empire", "Nuuk");
  f.submit->press();
  // 23:30 local on 5 March is 6 March in UTC; the local day is the one stored.
  EXPECT_EQ(test::read_text(f.save_path()),
            R"({"user_name":" Zoë ","empire_name":"Ærø Empire","capital_name":"Nuuk","user_level":1,)"
            R"("buildings":0,"battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,)"
            R"("last_battle":"20240305","building_obj":[],"achievement_obj":[]})");
}

TEST(user_data, a_short_entry_can_be_corrected_and_submitted_again) {
  form_scene f;
  f.rt.load_scene_now(0);
  f.enter("Zoë", "x", "Nuuk");
  f.submit->press();
  // Pressing again with the same short entry must not get through, and neither refusal may block
  // the corrected form that follows.
  f.submit->press();
  EXPECT_FALSE(fs::exists(f.save_path()));
  f.enter("Zoë", "Empire", "Nuuk");
  f.submit->press();
  EXPECT_EQ(read_string(load_save_file(f.save_path()), "empire_name"), "Empire");
  f.rt.step(0.02f);
  EXPECT_EQ(f.scene_index(), 1);
}

TEST(user_data, a_failed_write_keeps_the_player_on_the_form) {
  form_scene f;
  f.rt.load_scene_now(0);
  // The directory is switched after the form has loaded and is never created, so the write fails
  // although the names are long enough. Staying at index 0 shows that a failed write does not move
  // the player on.
  f.rt.set_data_dir(f.dir.path() / "gone");
  f.enter("Zoë", "Empire", "Nuuk");
  f.submit->press();
  EXPECT_EQ(f.rt.log().lines().back().kind, engine::log_line::level::error);
  f.rt.run_frames(2, 0.02f);
  EXPECT_EQ(f.scene_index(), 0);
  // Saving must not create the absent directory by itself.
  EXPECT_FALSE(fs::exists(f.dir.path() / "gone"));
}

}  // namespace
}  // namespace vantorel::game
