// Plays the real program online against a map server on 127.0.0.1 (cpp-httplib in the test): the
// box around the player comes over HTTP and the world lays it; a server that fails ends the run
// with its reason in one line; in the window the bytes received show on the loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "game/map/map_file_name.hpp"
#include "scenes/panel_style.hpp"
#include "tests/app/picture.hpp"
#include "tests/app/program_run.hpp"
#include "tests/platform/map_server.hpp"
#include "tests/platform/virtual_display.hpp"

namespace vantorel::app {
namespace {

namespace fs = std::filesystem;

// In Chertsey, where the API reply of tests/data comes from.
const std::string chertsey = "51.376,-0.531";

class online_map_test : public ::testing::Test {
protected:
  void SetUp() override { test::save_returning_player(dir / "data"); }

  // The server answers the map call with `answer`, noting each bbox asked for.
  void serve(std::function<void(httplib::Response&)> answer) {
    server.on().Get("/api/0.6/map", [this, answer = std::move(answer)](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(asked_mutex);
        asked.push_back(req.get_param_value("bbox"));
      }
      answer(res);
    });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir / "data")) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The last line of the output.
  std::string last_line() const {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }

  test::scratch_dir dir{"online_map"};
  test::map_server server;
  std::mutex asked_mutex;
  std::vector<std::string> asked;
  std::string output;
};

TEST_F(online_map_test, the_box_around_the_player_comes_from_the_api_and_the_world_lays_it) {
  const std::string reply = test::read_text(test::data_file("chertsey-api-reply.osm"));
  serve([&](httplib::Response& res) { res.set_content(reply, "text/xml; charset=utf-8"); });
  ASSERT_EQ(test::play_headless(dir, "wait log \"Built Roads.\" within 60\nquit\n",
                                {"--osm-api", server.url("/"), "--location", "keys:" + chertsey}, output),
            0)
      << output;
  EXPECT_NE(output.find("Maps come from " + server.url("/api/0.6/map?bbox=")), std::string::npos) << output;
  EXPECT_EQ(output.find("Error Code: 1001"), std::string::npos) << output;
  const game::map_box box = game::map_box::around(51.376, -0.531);
  std::lock_guard lock(asked_mutex);
  EXPECT_EQ(asked, std::vector<std::string>{box.bbox()});
  EXPECT_EQ(names(), (std::vector<std::string>{box.file_name(), "user_data.json"}));
  EXPECT_EQ(test::read_text(dir / "data" / box.file_name()), reply);
}

TEST_F(online_map_test, a_server_that_fails_ends_the_run_with_its_reason_in_one_line) {
  const int nobody = test::free_loopback_port();
  struct row {
    std::string name;
    std::function<void(httplib::Response&)> answer;  // null: nobody listens
    std::string reason;  // the start of what the last line says after "never became ready: "
  };
  const row rows[] = {
      {"server error", [](httplib::Response& res) { res.status = 500; }, "Error Code: 1001 - HTTP 500"},
      {"too many nodes",
       [](httplib::Response& res) {
         res.status = 400;
         res.set_content("You requested too many nodes (limit is 50000). Either request a smaller area, or use planet.osm",
                         "text/plain");
       },
       "Error Code: 1001 - HTTP 400: You requested too many nodes (limit is 50000)."},
      {"refused", nullptr, "Error Code: 1001 - Failed to connect to 127.0.0.1 port " + std::to_string(nobody)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test::map_server failing;
    if (r.answer) failing.on().Get("/api/0.6/map", [&](const httplib::Request&, httplib::Response& res) { r.answer(res); });
    const std::string api = r.answer ? failing.url("/") : "http://127.0.0.1:" + std::to_string(nobody);
    // Three seconds of frames and no script: the run is for the game world.
    const std::vector<std::string> args = {std::string(VANTOREL_BINARY_DIR) + "/app/vantorel", "--headless", "--data-dir",
                                           (dir / "data").string(), "--seed", "1", "--osm-api", api, "--location",
                                           "keys:" + chertsey, "--frames", "180"};
    EXPECT_EQ(test::child_process(args, (dir / "run.log").string()).wait(), 1);
    output = test::read_text(dir / "run.log");
    const std::string head = "vantorel: the game world never became ready: ";
    EXPECT_EQ(last_line().substr(0, head.size() + r.reason.size()), head + r.reason) << output;
    EXPECT_EQ(names(), std::vector<std::string>{"user_data.json"});
  }
}

TEST_F(online_map_test, the_bytes_received_show_on_the_loading_screen_while_the_map_is_on_its_way) {
  // 3217 bytes of the reply at once, the rest once the test is done.
  serve([this](httplib::Response& res) {
    server.send_held(res, test::read_text(test::data_file("chertsey-api-reply.osm")), 3217);
  });
  const test::virtual_display display(dir);
  ASSERT_EQ(test::play_in_window(display, dir,
                                 "wait text \"Downloading the map: 3217 bytes\" within 30\n"
                                 "screenshot held.png\n"
                                 "quit\n",
                                 output, {"--osm-api", server.url("/"), "--location", "keys:" + chertsey}),
            0)
      << output;
  const test::picture shot = test::load_png(dir / "held.png");
  const int total = shot.width * shot.height;
  // The loading screen's dark canvas covers the world ...
  EXPECT_GT(test::count_colour(shot, scenes::panel_style::colours::background), total / 2);
  // ... and the label's white letters lie on it, under the loading bar.
  int white = 0;
  for (int y = shot.height * 55 / 100; y < shot.height * 61 / 100; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const auto& px = shot.at(x, y);
      white += px[0] > 200 && px[1] > 200 && px[2] > 200 ? 1 : 0;
    }
  EXPECT_GT(white, 100);
}

}  // namespace
}  // namespace vantorel::app
