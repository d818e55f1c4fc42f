/*
 * Checks the download of a map from the fix to the file on disk: the box and its name, the
 * request, the clearing of old maps, failures and retries, and the hand-over to the game world.
 * The first frame in the start-up scene issues the request and the second enters the game world
 * while the transfer is still open. Tests then finish the transfer by hand, or set a rule that
 * answers requests by itself. The downloader remembers its box and its failures across scenes, so
 * loops that start over call forget() first.
 */
#include "game/map/local_map_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/map/map_file_name.hpp"
#include "tests/game/map/download_world.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::engine::http_reply;
using vantorel::engine::location_status;
using vantorel::game::is_map_file_name;
using vantorel::game::map_file_name;
using vantorel::test::berlin_reply;
using vantorel::test::download_world;

// Binary mode keeps the bytes as given, and the temporary stream is closed at the end of the
// statement, so the file is complete on return.
void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Into the start-up scene with the service already running: it downloads at once.
class map_download_test : public download_world {
protected:
  // The position and status must be set before the load, since the single frame stepped here
  // already issues the request. On return the scene is still 1; the next frame enters the game
  // world.
  void start_at(float latitude, float longitude) {
    location().set_position(latitude, longitude);
    location().set_status(location_status::running);
    rt.load_scene_now(1);
    rt.step(0.1f);
  }
};

// The name holds the north and east edges, 0.005 degrees beyond the fix, with three decimals and
// at least two digits before the point. For 5.1, -0.2 the edges are 5.105 and -0.195, written
// "05.105" and "-00.195".
TEST(map_file_name, names_the_box_around_a_fix) {
  struct row {
    float latitude, longitude;  // fixes come as floats
    const char* name;
  };
  const row rows[] = {
      {52.52f, 13.405f, "key.52.525,,13.410.txt"},
      {5.1f, -0.2f, "key.05.105,,-00.195.txt"},
      {-33.8688f, 151.2093f, "key.-33.864,,151.214.txt"},
      {10.78541f, 106.69142f, "key.10.790,,106.696.txt"},
      {0.0f, -0.005f, "key.00.005,,00.000.txt"},  // an edge at zero is never "-00.000"
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(map_file_name(r.latitude, r.longitude), r.name);
    EXPECT_TRUE(is_map_file_name(r.name));
  }
  // Near misses: two decimals, one leading digit, something before "key", something after ".txt",
  // and a single comma. Clearing deletes by this pattern, so a looser match would cost the player
  // files.
  for (const char* other : {"user_data.json", "notes.txt", "key.52.525,,13.41.txt", "key.5.105,,13.410.txt",
                            "mykey.52.525,,13.410.txt", "key.52.525,,13.410.txt.bak", "key.52.525,13.410.txt"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(is_map_file_name(other));
  }
}

TEST_F(map_download_test, asks_the_api_for_the_box_around_the_fix_and_moves_on_to_the_game_world) {
  // The query runs west, south, east, north and drops trailing zeros, while the file name keeps
  // them: the east edge 13.41 is "13.410" there.
  struct row {
    float latitude, longitude;
    const char* query;
    const char* file;
  };
  const row rows[] = {
      {52.52f, 13.405f, "bbox=13.4,52.515,13.41,52.525", "key.52.525,,13.410.txt"},
      {5.1f, -0.2f, "bbox=-0.205,5.095,-0.195,5.105", "key.05.105,,-00.195.txt"},
      {-33.8688f, 151.2093f, "bbox=151.204,-33.874,151.214,-33.864", "key.-33.864,,151.214.txt"},
      {0.0f, -0.005f, "bbox=-0.01,-0.005,0,0.005", "key.00.005,,00.000.txt"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    // The previous row's transfer was never completed; forgetting it lets each row start with no
    // download under way.
    vantorel::game::map_download::forget();
    // Requests pile up over the rows, so the count is compared with the one before.
    const std::size_t before = http.requests().size();
    start_at(r.latitude, r.longitude);
    ASSERT_EQ(http.requests().size(), before + 1);
    EXPECT_EQ(http.requests().back()->url(), std::string("https://api.test/api/0.6/map?") + r.query);
    EXPECT_EQ(http.requests().back()->file(), data / r.file);
    EXPECT_EQ(scene_index(), 1) << "the load takes effect at the next frame";
    rt.step(0.1f);
    EXPECT_EQ(scene_index(), 2) << "without waiting for the transfer";
  }
}

TEST_F(map_download_test, from_another_scene_it_downloads_but_loads_nothing) {
  rt.load_scene_now(0);
  auto& download = rt.current().create_object("download").add_component<vantorel::game::local_map_data>();
  rt.step(0.1f);
  // Called directly, with no location service involved; only the start-up scene goes on to the
  // game world after a download begins.
  download.DataDownload(52.52, 13.405);
  rt.run_frames(3, 0.1f);
  EXPECT_EQ(scene_index(), 0);
  EXPECT_EQ(urls(), std::vector<std::string>{"https://api.test/api/0.6/map?bbox=13.4,52.515,13.41,52.525"});
}

TEST_F(map_download_test, clearing_deletes_only_the_map_files_and_partial_downloads_the_game_wrote) {
  write(data / "user_data.json", "{}");
  for (const char* name : {"key.52.525,,13.405.txt", "key.10.790,,106.696.txt", "key.-33.864,,151.214.txt"})
    write(data / name, "<osm/>");
  write(data / "key.10.790,,106.696.txt.part-7", "<os");
  // The player's own things beside them.
  write(data / "notes.txt", "mine");
  write(data / "key.52.525,,13.410.txt.bak", "mine");
  // A directory and, further down, a symbolic link with perfect map names: a matching name is not
  // enough, the entry must be a regular file.
  fs::create_directory(data / "key.01.000,,01.000.txt");
  write(data / "key.01.000,,01.000.txt" / "inside", "mine");
  vantorel::test::scratch_dir elsewhere{"vantorel-elsewhere"};
  write(elsewhere / "key.02.000,,02.000.txt", "mine");
  fs::create_symlink(elsewhere / "key.02.000,,02.000.txt", data / "key.02.000,,02.000.txt");

  start_at(52.52f, 13.405f);
  // Three maps and one partial download. The new map is not in the listing below, since its file
  // appears only once the transfer completes.
  EXPECT_EQ(rt.log().count("Deleted File."), 4u);
  EXPECT_EQ(names(), (std::vector<std::string>{"key.01.000,,01.000.txt", "key.02.000,,02.000.txt",
                                               "key.52.525,,13.410.txt.bak", "notes.txt", "user_data.json"}));
  EXPECT_TRUE(fs::exists(data / "key.01.000,,01.000.txt" / "inside"));
  EXPECT_TRUE(fs::exists(elsewhere / "key.02.000,,02.000.txt"));

  http.complete(http.requests().back(), {200, berlin_reply(), ""});
  EXPECT_TRUE(fs::exists(data / "key.52.525,,13.410.txt"));
  EXPECT_TRUE(fs::exists(data / "notes.txt"));
}

TEST_F(map_download_test, a_failed_download_leaves_no_file_and_is_logged_after_the_scene_moved_on) {
  // A reply is a status, a body and an error text. With a status the log names the status; with
  // status 0 it gives the error text instead.
  struct row {
    http_reply reply;
    const char* logged;
  };
  const row rows[] = {
      {{500, "oops", ""}, "Error Code: 1001 - HTTP 500"},
      {{400, "You requested too many nodes", ""}, "Error Code: 1001 - HTTP 400"},
      {{0, "", "Connection refused"}, "Error Code: 1001 - Connection refused"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.logged);
    // Also drops the back-off of the previous row's failure, which would otherwise hold this row's
    // request back.
    vantorel::game::map_download::forget();
    rt.log().clear();
    start_at(52.52f, 13.405f);
    // Enters the game world before the failure arrives, so the message has to come from a transfer
    // that outlived its scene.
    rt.step(0.1f);
    ASSERT_EQ(scene_index(), 2);
    http.complete(http.requests().back(), r.reply);
    rt.step(0.1f);
    EXPECT_TRUE(rt.log().contains(r.logged)) << testing::PrintToString(rt.log().texts());
    EXPECT_FALSE(fs::exists(data / "key.52.525,,13.410.txt"));
  }
}

TEST_F(map_download_test, failures_back_off_and_honour_retry_after) {
  // Answers each request at once with a failure, so the times below measure nothing but the waits
  // between tries.
  http.set_rule([](const std::string&) { return std::optional<http_reply>(http_reply{500, "", ""}); });
  location().set_position(52.52f, 13.405f);
  location().set_status(location_status::running);
  refresh_off = true;
  // Each failed download resets the world and the start-up asks again at once; the transfer waits.
  const auto requests_at = [&](double seconds) {
    while (rt.time().time < seconds) rt.step(0.1f);
    return http.requests().size();
  };
  rt.load_scene_now(1);
  EXPECT_EQ(requests_at(0.5), 1u);
  EXPECT_EQ(requests_at(1.5), 2u) << "the second try waits 1 s";
  EXPECT_EQ(requests_at(3.0), 2u) << "the third waits 2 s";
  EXPECT_EQ(requests_at(3.6), 3u);
  EXPECT_EQ(requests_at(7.0), 3u) << "the fourth waits 4 s";
  EXPECT_EQ(requests_at(7.8), 4u);
  // The waits double: 1 + 2 + 4 + 8 + 16 + 32 is 63 s, which puts the seventh request just after
  // this check.
  EXPECT_EQ(requests_at(63.0), 6u) << "then 8, 16, 32 s";
  EXPECT_EQ(requests_at(64.0), 7u);
  // The seventh request has already failed with a plain 500, so the next wait is still the
  // back-off's: 60 s where doubling would give 64. Only the eighth gets this reply, with its
  // Retry-After of 30 s as the last field.
  http.set_rule([](const std::string&) { return std::optional<http_reply>(http_reply{509, "", "", 30.0}); });
  EXPECT_EQ(requests_at(123.0), 7u) << "never more than 60 s";
  EXPECT_EQ(requests_at(124.5), 8u);
  EXPECT_EQ(requests_at(153.0), 8u) << "a Retry-After of 30 s is waited out";
  // The server's 30 s take the place of the 60 s back-off; otherwise the ninth request would come
  // near 184 s.
  EXPECT_EQ(requests_at(154.5), 9u);
  EXPECT_TRUE(rt.log().contains("Error Code: 1001 - HTTP 509"));
}

TEST_F(map_download_test, a_newer_box_cancels_the_older_transfer_and_the_same_box_is_not_asked_twice) {
  start_at(52.52f, 13.405f);
  rt.step(0.1f);
  // The fix came in as floats and this call passes doubles, yet both lead to the same box.
  downloader().DataDownload(52.52, 13.405);
  EXPECT_EQ(http.requests().size(), 1u) << "the same box is already on its way";

  downloader().DataDownload(52.53, 13.405);
  ASSERT_EQ(http.requests().size(), 2u);
  // One frame later the older transfer is over without success, and nothing is logged for it.
  rt.step(0.1f);
  EXPECT_TRUE(http.requests()[0]->is_done());
  EXPECT_FALSE(http.requests()[0]->succeeded());
  EXPECT_FALSE(rt.log().mentions("Error Code: 1001")) << "a cancelled transfer is no failure";
  http.complete(http.requests()[1], {200, berlin_reply(), ""});
  EXPECT_EQ(names(), std::vector<std::string>{"key.52.535,,13.410.txt"});
}

TEST_F(map_download_test, the_world_waits_for_the_map_of_the_fix_showing_the_bytes_and_lays_it) {
  start_at(52.52f, 13.405f);
  // The first of these frames enters the game world; the others show that an open transfer for the
  // fix holds off the reset a world without a map would do.
  rt.run_frames(5, 0.1f);
  ASSERT_EQ(scene_index(), 2);
  ASSERT_NE(reader(), nullptr);
  EXPECT_FALSE(reader()->is_ready());
  EXPECT_FALSE(rt.log().contains("Reseting World."));
  http.requests()[0]->set_bytes_received(1234);
  rt.step(0.1f);
  EXPECT_EQ(label("map_data"), "Downloading the map: 1234 bytes");

  http.complete(http.requests()[0], {200, berlin_reply(), ""});
  rt.run_frames(2, 0.1f);
  EXPECT_TRUE(reader()->is_ready());
  EXPECT_EQ(reader()->ways.size(), 1u);
  EXPECT_EQ(label("map_data"), "");
}

TEST_F(map_download_test, the_world_resets_when_the_map_of_the_fix_fails) {
  start_at(52.52f, 13.405f);
  rt.run_frames(3, 0.1f);
  ASSERT_EQ(scene_index(), 2);
  http.complete(http.requests()[0], {0, "", "Connection refused"});
  rt.run_frames(2, 0.1f);
  EXPECT_TRUE(rt.log().contains("Reseting World."));
  EXPECT_EQ(scene_index(), 1);
}

TEST_F(map_download_test, a_data_directory_that_is_a_file_is_logged_and_nothing_is_downloaded_into_it) {
  // A plain file where the directory should be: nothing can be listed or written under it.
  const fs::path blocked = data / "blocked";
  write(blocked, "not a directory");
  rt.set_data_dir(blocked);
  location().set_position(52.52f, 13.405f);
  // The service is not set running here, so the start-up goes through its repeated updates, which
  // could log the same reason each time.
  rt.load_scene_now(1);
  // The start-up hands over the fix every 0.15 s from 0.6 s on; the reason is logged once.
  rt.run_frames(20, 0.1f);
  std::size_t said = 0;
  // The comparison adds 1 for each line that holds the text and 0 for the others.
  for (const std::string& line : rt.log().texts()) said += line.find("Cannot list the data directory") != std::string::npos;
  EXPECT_EQ(said, 1u);
  EXPECT_TRUE(http.requests().empty()) << "no download into a directory that is not there";
  EXPECT_EQ(scene_index(), 1);
  EXPECT_EQ(vantorel::test::read_text(blocked), "not a directory");
}

}  // namespace
