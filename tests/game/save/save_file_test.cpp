/*
 * Exercises the save file from its path to its replacement: creating, loading and storing it,
 * turning records into JSON elements, and failing or being killed during a write. Where text is
 * compared, it is compared byte for byte, so indentation, member order and number spelling count
 * as well as values. One sample text serves both as input and as expected output. The failure
 * tests depend on new text going to a separate file that then takes the old one's place, and two
 * of them fork a child so that the size limit or the kill hits only that process.
 */
#include "game/save/save_file.hpp"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/runtime.hpp"
#include "game/save/date_time_text.hpp"
#include "game/save/file_replacement.hpp"
#include "game/save/save_members.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A file as the game leaves it after some play: buildings, an achievement, names beyond ASCII.
const char* const played_file = R"({
  "user_name": "Zoë",
  "empire_name": "Ærø Ümpire",
  "capital_name": "Øst \"Town\"",
  "user_level": 3,
  "buildings": 0,
  "battles": 2,
  "pawns": 180,
  "food": 0,
  "coal": 1900,
  "gears": 21,
  "hacker": false,
  "last_battle": "20240304",
  "building_obj": [
    {
      "building_type": "farm",
      "latitude": 48.0,
      "longitude": 11.57523,
      "storage": 4,
      "date": "2024-03-05T14:07:09.1234567+01:00"
    },
    {
      "building_type": "mine",
      "latitude": -33.8688,
      "longitude": 151.2093,
      "storage": 0,
      "date": "2024-03-05T14:07:09-04:30"
    }
  ],
  "achievement_obj": [
    {
      "ach_name": "Builder",
      "ach_date": "2024-03-06T09:00:00.5+01:00"
    }
  ]
})";

account new_account() {
  account a;
  a.user_name = "Zoë";
  a.empire_name = " Ærø ";
  a.capital_name = "Nuuk";
  a.user_level = 1;
  a.pawns = 202;
  a.food = 546;
  a.coal = 1984;
  a.gears = 19;
  a.last_battle = "20240305";
  return a;
}

TEST(save_file, path_is_the_data_directory_joined_with_the_file_name) {
  engine::runtime rt;
  // A relative path with a space must come out as given, neither made absolute nor wrapped in
  // quotes.
  rt.set_data_dir(fs::path("saves") / "player one");
  EXPECT_EQ(save_file_path(rt), (rt.data_dir() / "user_data.json").string());
  EXPECT_EQ(save_file_path(rt), "saves/player one/user_data.json");
}

TEST(save_file, compact_at_creation_then_indented_with_every_value_kept) {
  test::scratch_dir dir("save_file");
  const std::string path = (dir / "user_data.json").string();
  EXPECT_FALSE(save_file_exists(path));

  create_save_file(path, new_account());
  EXPECT_TRUE(save_file_exists(path));
  const std::string created = test::read_text(path);
  EXPECT_EQ(created,
            R"({"user_name":"Zoë","empire_name":" Ærø ","capital_name":"Nuuk","user_level":1,"buildings":0,)"
            R"("battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,"last_battle":"20240305",)"
            R"("building_obj":[],"achievement_obj":[]})");

  // Loading and storing without a change turns the one-line text into the two-space layout. The
  // values stay equal, and a second pass must give the same bytes again, so repeated saves do not
  // drift.
  const save_document loaded = load_save_file(path);
  store_save_file(path, loaded);
  const std::string first_update = test::read_text(path);
  EXPECT_EQ(first_update,
            "{\n  \"user_name\": \"Zoë\",\n  \"empire_name\": \" Ærø \",\n  \"capital_name\": \"Nuuk\",\n"
            "  \"user_level\": 1,\n  \"buildings\": 0,\n  \"battles\": 0,\n  \"pawns\": 202,\n  \"food\": 546,\n"
            "  \"coal\": 1984,\n  \"gears\": 19,\n  \"hacker\": false,\n  \"last_battle\": \"20240305\",\n"
            "  \"building_obj\": [],\n  \"achievement_obj\": []\n}");
  EXPECT_EQ(save_document::parse(first_update), save_document::parse(created));

  store_save_file(path, load_save_file(path));
  EXPECT_EQ(test::read_text(path), first_update);
}

TEST(save_file, an_indented_file_is_written_back_byte_for_byte) {
  test::scratch_dir dir("save_file");
  const std::string path = (dir / "user_data.json").string();
  write_text(path, played_file);
  // Three passes, so that a float or date that shifts a little with each save would show.
  for (int i = 0; i < 3; ++i) store_save_file(path, load_save_file(path));
  EXPECT_EQ(test::read_text(path), played_file);
}

TEST(save_file, records_become_elements_in_member_order) {
  building_obj farm;
  farm.building_type = "farm";
  farm.latitude = 48.0f;
  farm.longitude = 11.57523f;
  farm.storage = 4;
  farm.date = *parse_date_time("2024-03-05T14:07:09.1234567+01:00");
  achievement_obj builder{"Builder", *parse_date_time("2024-03-06T09:00:00.5+01:00")};

  save_document doc = save_document::parse(played_file);
  // Comparing text rather than documents also checks member order and number spelling: 48.0f has
  // to come out as 48.0, not 48, and the date keeps all seven digits of its fraction.
  EXPECT_EQ(compact_text(farm.to_document()), compact_text(doc["building_obj"][0]));
  EXPECT_EQ(compact_text(builder.to_document()), compact_text(doc["achievement_obj"][0]));

  const building_obj back = building_obj::from_document(doc["building_obj"][1]);
  EXPECT_EQ(back.building_type, "mine");
  EXPECT_EQ(back.latitude, -33.8688f);
  EXPECT_EQ(format_date_time(back.date), "2024-03-05T14:07:09-04:30");
}

TEST(save_file, indented_text_matches_an_independent_writer) {
  test::scratch_dir dir("save_file");
  const fs::path path = dir / "user_data.json";
  save_document doc = save_document::parse(played_file);
  // Odd values too: control characters, a float that the library itself prints too long.
  doc["user_name"] = "tab\there\x01 ✓ 中文";
  doc["building_obj"][0]["latitude"] = float_value(120.06494f);
  // Python reads the stored file and prints it in its own way, so the two texts match only if a
  // value as small as 0.00001f is already spelt with an exponent in Python's form.
  doc["building_obj"][1]["longitude"] = float_value(0.00001f);
  store_save_file(path.string(), doc);

  const fs::path python_out = dir / "python.json";
  const std::string command = "python3 -c 'import json,sys; d=json.load(open(sys.argv[1],encoding=\"utf-8\")); "
                              "open(sys.argv[2],\"w\",encoding=\"utf-8\",newline=\"\").write("
                              "json.dumps(d, indent=2, ensure_ascii=False))' '" +
                              path.string() + "' '" + python_out.string() + "'";
  // An ASSERT, because without a successful Python run there is no finished python.json to
  // compare.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::read_text(python_out), test::read_text(path));
}

TEST(save_file, reading_fails_on_a_missing_or_broken_file) {
  test::scratch_dir dir("save_file");
  const std::string path = (dir / "user_data.json").string();
  EXPECT_ANY_THROW(load_save_file(path));
  // Three unreadable contents: no bytes, JSON cut off after a key, and text that is no JSON.
  // Loading must throw each time rather than hand back an empty document.
  for (const char* text : {"", "{\"user_name\": ", "not json"}) {
    SCOPED_TRACE(text);
    write_text(path, text);
    EXPECT_ANY_THROW(load_save_file(path));
  }
}

// Runs `body` in a child process and returns its exit status.
int in_child(const std::function<int()>& body) {
  // The child leaves through _exit, which skips exit handlers and the flushing of stdio buffers
  // copied from the parent; with exit, buffered test output could appear twice. A child ended by a
  // signal gives -1, so it cannot be taken for the 0 of success.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(save_file, a_failed_write_leaves_the_old_file_as_it_was) {
  test::scratch_dir dir("save_file");
  const std::string path = (dir / "user_data.json").string();
  write_text(path, played_file);
  save_document bigger = save_document::parse(played_file);
  for (int i = 0; i < 50; ++i) bigger["building_obj"].push_back(bigger["building_obj"][0]);

  // The disk "fills up" 100 bytes into the new text: the write stops half-way.
  const int status = in_child([&] {
    // By default SIGXFSZ kills the process when a file would pass the limit; ignored, it lets the
    // write fail with an error instead. An ordinary process cannot raise a lowered hard limit
    // again, so this has to happen in the child.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      store_save_file(path, bigger);
    } catch (const std::system_error&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(status, 0) << "the write should have failed";
  EXPECT_EQ(test::read_text(path), played_file);
  // The partly written replacement must be gone too, not just kept away from the old save.
  EXPECT_FALSE(fs::exists(replacement_path(path)));

  // Creation replaces in the same way.
  fs::create_directory(dir / "user_data.json.writing");
  // A directory now holds the temporary file's name, so that file cannot be opened and creation
  // fails before it touches the old save.
  EXPECT_ANY_THROW(create_save_file(path, new_account()));
  EXPECT_EQ(test::read_text(path), played_file);
}

TEST(save_file, a_target_that_cannot_be_replaced_fails_and_leaves_no_temporary_file) {
  test::scratch_dir dir("save_file");
  const fs::path taken = dir / "user_data.json";
  // The target is a directory with something in it, so the new text can be written but not renamed
  // over it. The temporary file must then be cleaned up.
  fs::create_directories(taken / "inside");
  EXPECT_THROW(store_save_file(taken.string(), save_document::parse(played_file)), std::system_error);
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  EXPECT_FALSE(fs::exists(replacement_path(taken.string())));
  EXPECT_THROW(store_save_file((dir / "no_such_dir" / "user_data.json").string(), save_document::object()),
               std::system_error);
}

TEST(save_file, a_writer_killed_at_any_moment_leaves_a_whole_file) {
  test::scratch_dir dir("save_file");
  const std::string path = (dir / "user_data.json").string();
  const save_document small = save_document::parse(played_file);
  save_document large = small;
  for (int i = 0; i < 200; ++i) large["building_obj"].push_back(large["building_obj"][1]);
  store_save_file(path, small);

  // The fixed seed repeats the same 25 delays of 0 to 4000 microseconds in each run, though where
  // a kill lands still depends on scheduling.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  for (int round = 0; round < 25; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The loop has no exit: SIGKILL ends it with no chance to clean up. A temporary file left by
      // one round must therefore not stop the next round's writer.
      for (;;) {
        store_save_file(path, large);
        store_save_file(path, small);
      }
    }
    usleep(static_cast<useconds_t>(delay_us(random)));
    kill(pid, SIGKILL);
    // Reaps the child before the file is read, so no writer is active during the check.
    waitpid(pid, nullptr, 0);

    SCOPED_TRACE(round);
    save_document left;
    ASSERT_NO_THROW(left = load_save_file(path));
    // Either document is right, since the kill may fall before or after a rename: small has 2
    // buildings, large has 202. Anything in between means a reader could see a partial write.
    EXPECT_TRUE(left == small || left == large);
  }
}

}  // namespace
}  // namespace vantorel::game
