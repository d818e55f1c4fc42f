/*
 * Runs save_file_check against save files that are good, damaged or absent, then checks the panel,
 * its message, the log and the file itself. Each table row gets its own scratch directory and
 * runtime, so no file or log line carries over to the next. The save file has to be in place
 * before the scene loads, since the component looks at it once the scene runs. The scene builder
 * hands the component back through a pointer that the checks use.
 */
#include "game/save/save_file_check.hpp"

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/save/save_file.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

TEST(save_file_check, a_file_that_cannot_be_read_shows_the_panel_naming_it) {
  struct row {
    const char* name;
    std::optional<std::string> text;  // nullopt: no file at all
    bool panel;
  };
  const row rows[] = {
      {"an account", std::string(R"({"user_name":"Zoë","user_level":1,"pawns":1,"food":2,"coal":3,"gears":4})"), false},
      {"coal as text", std::string(R"({"user_name":"Zoë","user_level":1,"pawns":1,"food":2,"coal":"lots","gears":4})"), true},
      {"no gears", std::string(R"({"user_name":"Zoë","user_level":1,"pawns":1,"food":2,"coal":3})"), true},
      {"cut short", std::string(R"({"user_name":"Zo)"), true},
      {"empty", std::string(), true},
      {"an array", std::string("[1,2]"), true},
      {"no file", std::nullopt, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    test::scratch_dir dir{"save_check"};
    engine::runtime rt;
    rt.set_data_dir(dir.path());
    const std::string path = save_file_path(rt);
    // A null text writes nothing, while the empty string still creates a file of zero bytes. The
    // temporary stream closes at the end of the statement, so the bytes are written out before the
    // scene loads.
    if (r.text) std::ofstream(path, std::ios::binary) << *r.text;
    save_file_check* check = nullptr;
    rt.register_scene("game_world", 2, [&](engine::scene& s, engine::runtime&) {
      check = &s.create_object("save_file_check").add_component<save_file_check>();
      check->panel = &s.create_object("unreadable_panel");
      check->panel->set_active(false);
      check->message = &s.create_object("unreadable_text", check->panel).add_component<engine::text_label>();
    });
    rt.load_scene_now("game_world");
    rt.run_frames(3, 0.02f);

    EXPECT_EQ(check->panel->active_self(), r.panel);
    if (r.panel) {
      EXPECT_NE(check->message->text.find("cannot be read"), std::string::npos);
      EXPECT_NE(check->message->text.find(path), std::string::npos);
      EXPECT_TRUE(rt.log().mentions("cannot be read: " + path));
    } else {
      EXPECT_TRUE(rt.log().lines().empty());
    }
    // Checking must not repair or rewrite a damaged file, nor create an absent one.
    if (r.text) {
      EXPECT_EQ(test::read_text(path), *r.text);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

}  // namespace
}  // namespace vantorel::game
