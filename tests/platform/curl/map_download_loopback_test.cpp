// The game's map download through the curl client against a real HTTP server on 127.0.0.1: what
// the player is shown, what the log says and what lies in the data directory for each reply.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/map/local_map_data.hpp"
#include "game/map/map_download.hpp"
#include "game/map/map_file_name.hpp"
#include "platform/curl/curl_http_client.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/platform/map_server.hpp"
#include "tests/support/paths.hpp"

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// In Chertsey, where the reply of tests/data comes from.
constexpr double latitude = 51.376, longitude = -0.531;

// Runs the game's downloader in a runtime whose HTTP client is the real curl one; stepping the
// runtime is what moves a transfer along. The current download and `base_url` are class-wide and
// outlive a test, so they are reset around each one, while the runtime and the scratch directory
// are new every time.
class map_download_loopback : public ::testing::Test {
protected:
  void SetUp() override {
    game::map_download::forget();
    // Saved before a test points it at its own server, and put back in `TearDown`, which gtest
    // runs even after a failed ASSERT.
    saved_base_ = game::local_map_data::base_url;
    rt.set_data_dir(dir.path());
    rt.set_http(std::make_unique<platform::curl_http_client>());
    rt.register_scene("game_world", 0, [](engine::scene& s, engine::runtime&) {
      engine::scene_object& o = s.create_object("map_data");
      // The label sits on the same object as the downloader, where `label()` looks for it.
      o.add_component<game::local_map_data>().progress_label = &o.add_component<engine::text_label>();
    });
    rt.load_scene_now(0);
  }
  void TearDown() override {
    // The members are destroyed after `TearDown`, so the download is dropped while its runtime
    // still exists.
    game::map_download::forget();
    game::local_map_data::base_url = saved_base_;
  }

  game::local_map_data& downloader() { return *rt.find_object("map_data")->get_component<game::local_map_data>(); }
  std::string label() { return rt.find_object("map_data")->get_component<engine::text_label>()->text; }
  // Frames of 0.1 s with a little real time between them, until `done` or about twenty seconds.
  void step_until(const std::function<bool()>& done) {
    // 2000 rounds are 200 s of game time but only about 20 s of real time. Running out of rounds
    // is not reported here, so callers must check the outcome themselves.
    for (int i = 0; i < 2000 && !done(); ++i) {
      usleep(10000);
      rt.step(0.1f);
    }
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir.path())) out.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted for comparison. Every entry counts,
    // so a leftover partial file would show up too.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const engine::log_line& l : rt.log().lines())
      if (l.kind == engine::log_line::level::error) out.push_back(l.text);
    return out;
  }

  engine::runtime rt;
  test::scratch_dir dir{"map-download-loopback"};
  std::string saved_base_;
};

TEST_F(map_download_loopback, each_reply_shows_in_the_data_directory_the_log_and_the_back_off) {
  const std::string reply = test::read_text(test::data_file("chertsey-api-reply.osm"));
  const game::map_box box = game::map_box::around(latitude, longitude);
  // The port was free a moment ago and nobody listens on it, so connecting to it is refused.
  const int refused_port = test::free_loopback_port();
  struct row {
    std::string name;
    std::function<void(httplib::Response&)> answer;  // null: nobody listens
    std::string error;  // the start of the one error line; empty: the map arrived
    const char* waiting;  // the label once asked again, during the back-off
  };
  const row rows[] = {
      {"a real reply", [&](httplib::Response& res) { res.set_content(reply, "text/xml; charset=utf-8"); }, "", ""},
      {"too many nodes",
       [](httplib::Response& res) {
         // No Retry-After is sent with this one, and the expected wait is then 1 s; the rows that
         // send 17 or 5 expect that number instead.
         res.status = 400;
         res.set_content("You requested too many nodes (limit is 50000). Either request a smaller area, or use planet.osm",
                         "text/plain; charset=utf-8");
       },
       "Error Code: 1001 - HTTP 400: You requested too many nodes (limit is 50000). Either request a smaller area, or "
       "use planet.osm",
       "Fetching the map again in 1 s"},
      {"bandwidth limit",
       [](httplib::Response& res) {
         res.status = 509;
         res.set_header("Retry-After", "17");
         res.set_content("Bandwidth limit exceeded", "text/plain");
       },
       "Error Code: 1001 - HTTP 509: Bandwidth limit exceeded", "Fetching the map again in 17 s"},
      {"too many requests",
       [](httplib::Response& res) {
         res.status = 429;
         res.set_header("Retry-After", "5");
       },
       "Error Code: 1001 - HTTP 429", "Fetching the map again in 5 s"},
      {"server error", [](httplib::Response& res) { res.status = 500; }, "Error Code: 1001 - HTTP 500",
       "Fetching the map again in 1 s"},
      {"cut mid-body",
       [](httplib::Response& res) {
         // The header promises 1000 bytes, and the provider sends 100 and then returns false,
         // which ends the connection. The status was 200, so only the 900 missing bytes make this
         // a failure.
         res.set_content_provider(1000, "text/xml", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
           const std::string part(100, 'x');
           return offset == 0 && sink.write(part.data(), part.size());
         });
       },
       "Error Code: 1001 - transfer closed with 900 bytes remaining to read", "Fetching the map again in 1 s"},
      {"refused", nullptr, "Error Code: 1001 - Failed to connect to 127.0.0.1 port " + std::to_string(refused_port),
       "Fetching the map again in 1 s"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Drops the back-off left by the previous row; otherwise this row's first request would have
    // to wait it out.
    game::map_download::forget();
    // `errors()` reads the whole log, and the counts of 1 and 2 below hold only if it starts
    // empty.
    rt.log().clear();
    test::map_server server;
    // Atomic because the handler runs on the server's thread while the test reads the count.
    std::atomic<int> asked{0};
    std::string bbox;
    server.on().Get("/api/0.6/map", [&](const httplib::Request& req, httplib::Response& res) {
      bbox = req.get_param_value("bbox");
      ++asked;
      r.answer(res);
    });
    // The base ends in "bbox=" and the downloader appends the box. The refused row has no answer,
    // so it goes to the closed port and this row's server is never asked.
    const std::string base = r.answer ? server.url("/api/0.6/map?bbox=")
                                      : "http://127.0.0.1:" + std::to_string(refused_port) + "/api/0.6/map?bbox=";
    game::local_map_data::base_url = base;

    downloader().DataDownload(latitude, longitude);
    // Either outcome ends the wait: no current download once the map has arrived, or an error
    // line.
    step_until([&] { return !game::map_download::current(rt) || !errors().empty(); });
    if (r.answer) {
      EXPECT_EQ(bbox, box.bbox());
    }
    if (r.error.empty()) {
      // gtest evaluates the streamed message only when the check fails, so `front()` is never
      // called on an empty list.
      EXPECT_TRUE(errors().empty()) << errors().front();
      EXPECT_EQ(names(), std::vector<std::string>{box.file_name()});
      EXPECT_EQ(test::read_text(dir / box.file_name()), reply);
      EXPECT_EQ(label(), "");
      continue;
    }
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(errors().size(), 1u);
    // Only the start is compared, as curl may add details such as the elapsed time to its message.
    EXPECT_EQ(errors()[0].substr(0, r.error.size()), r.error);
    // The first row stored a map for this same box, and this loop does not remove it; the check
    // also demands that it is gone after a failed download.
    EXPECT_TRUE(names().empty()) << names().front();

    // The start-up asks again at once: the download waits out the back-off before it asks the server.
    downloader().DataDownload(latitude, longitude);
    // One frame updates the label, which still shows the full number of seconds.
    rt.step(0.1f);
    EXPECT_EQ(label(), r.waiting);
    const int before = asked;
    // Read while the label still says so: the transfer starts in the frame that changes it.
    int asked_while_waiting = before;
    step_until([&] {
      if (label().find("Fetching the map again") == std::string::npos) return true;
      asked_while_waiting = asked;
      return false;
    });
    EXPECT_EQ(asked_while_waiting, before) << "nothing asked during the back-off";
    // The second attempt gets the same answer and fails as well, which makes two error lines.
    step_until([&] { return errors().size() == 2 || !game::map_download::current(rt); });
    if (r.answer) {
      // Exactly one more request: the wait ends in a single new attempt, not in several.
      EXPECT_EQ(asked, before + 1);
    }
    EXPECT_EQ(errors().size(), 2u);
  }
}

TEST_F(map_download_loopback, a_slow_body_shows_the_bytes_received_and_the_map_appears_only_when_whole) {
  test::map_server server;
  const std::string reply = test::read_text(test::data_file("chertsey-api-reply.osm"));
  // The first 5000 bytes go out and the rest is held until the gate opens, so the label can rest
  // at that number.
  server.on().Get("/api/0.6/map", [&](const httplib::Request&, httplib::Response& res) { server.send_held(res, reply, 5000); });
  game::local_map_data::base_url = server.url("/api/0.6/map?bbox=");
  const std::string file = game::map_box::around(latitude, longitude).file_name();

  downloader().DataDownload(latitude, longitude);
  step_until([&] { return label() == "Downloading the map: 5000 bytes"; });
  // Checked again because `step_until` also returns when its rounds run out.
  EXPECT_EQ(label(), "Downloading the map: 5000 bytes");
  EXPECT_FALSE(fs::exists(dir / file)) << "no map under its name while it is on its way";
  server.open_gate();
  step_until([&] { return !game::map_download::current(rt); });
  EXPECT_EQ(label(), "");
  EXPECT_EQ(names(), std::vector<std::string>{file});
  EXPECT_EQ(test::read_text(dir / file), reply);
  EXPECT_TRUE(errors().empty());
}

TEST_F(map_download_loopback, a_newer_box_cancels_the_download_of_the_old_one) {
  test::map_server server;
  const std::string reply = test::read_text(test::data_file("chertsey-api-reply.osm"));
  std::vector<std::string> asked;
  // The handler runs on the server's side, so the list is locked both there and where the test
  // reads it.
  std::mutex asked_mutex;
  server.on().Get("/api/0.6/map", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(asked_mutex);
    asked.push_back(req.get_param_value("bbox"));
    if (asked.size() == 1) {
      // The gate is never opened, so the old download cannot complete and has to be cancelled.
      server.send_held(res, std::string(200000, ' '), 1000);
    } else {
      res.set_content(reply, "text/xml");
    }
  });
  game::local_map_data::base_url = server.url("/api/0.6/map?bbox=");
  const game::map_box old_box = game::map_box::around(latitude, longitude);
  // 0.01 degrees further north is enough for a different box, and so for a different file name.
  const game::map_box new_box = game::map_box::around(latitude + 0.01, longitude);

  downloader().DataDownload(latitude, longitude);
  // Waits until part of the old body has arrived, so that the second call meets a transfer already
  // under way.
  step_until([&] { return label() == "Downloading the map: 1000 bytes"; });
  downloader().DataDownload(latitude + 0.01, longitude);
  step_until([&] { return !game::map_download::current(rt); });
  // The old box must leave neither a map nor a partial file.
  EXPECT_EQ(names(), std::vector<std::string>{new_box.file_name()});
  EXPECT_EQ(test::read_text(dir / new_box.file_name()), reply);
  EXPECT_TRUE(errors().empty()) << "a cancelled download is no failure: " << errors().front();
  std::lock_guard lock(asked_mutex);
  // One request for each box, in this order: the cancelled box is not asked for again.
  EXPECT_EQ(asked, (std::vector<std::string>{old_box.bbox(), new_box.bbox()}));
}

}  // namespace
}  // namespace vantorel
