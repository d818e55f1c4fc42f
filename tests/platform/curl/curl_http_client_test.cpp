#include "platform/curl/curl_http_client.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/platform/loopback_http_server.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

const std::string map_reply = "<?xml version=\"1.0\"?>\n<osm version=\"0.6\"><bounds minlat=\"1\"/></osm>\n";

// Polls until the request is done, for at most about ten seconds.
void poll_until_done(curl_http_client& client, const engine::http_request& request) {
  for (int i = 0; i < 1000 && !request.is_done(); ++i) {
    usleep(10000);
    client.poll();
  }
}

TEST(curl_http_client, writes_replies_into_files_and_reports_failures) {
  test::loopback_http_server server({
      {"/api/0.6/map?bbox=13.4,52.515,13.41,52.525", {200, map_reply, ""}},
      {"/moved", {302, "", "Location: /api/0.6/map?bbox=13.4,52.515,13.41,52.525\r\n"}},
      {"/busy", {509, "Bandwidth limit exceeded", ""}},
  });
  test::scratch_dir dir("curl");
  struct row {
    std::string url;
    bool succeeds;
    long code;
    std::string error_part;
    std::string file_text;
  };
  const row rows[] = {
      {server.url("/api/0.6/map?bbox=13.4,52.515,13.41,52.525"), true, 200, "", map_reply},
      {server.url("/moved"), true, 200, "", map_reply},
      // A failed transfer leaves no file: its reply is no map.
      {server.url("/busy"), false, 509, "HTTP 509", ""},
      {server.url("/nothing"), false, 404, "HTTP 404", ""},
      {"http://127.0.0.1:" + std::to_string(test::free_loopback_port()) + "/", false, 0, "onnect", ""},
  };
  curl_http_client client;
  int n = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.url);
    const auto file = dir / ("key." + std::to_string(n++) + ".txt");
    // The transfer runs at once beside the game, so a quick one may be in place before the first
    // poll; that the reply lies under another name until it is whole is shown with a held-back body
    // in the transfer tests.
    const auto request = client.get(r.url, file);
    poll_until_done(client, *request);
    ASSERT_TRUE(request->is_done());
    EXPECT_EQ(request->succeeded(), r.succeeds);
    EXPECT_EQ(request->response_code(), r.code);
    EXPECT_NE(request->error().find(r.error_part), std::string::npos) << request->error();
    EXPECT_EQ(std::filesystem::exists(file), r.succeeds);
    if (r.succeeds) {
      EXPECT_EQ(test::read_text(file), r.file_text);
    }
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  }
  EXPECT_EQ(client.in_flight(), 0u);
}

TEST(curl_http_client, fetches_nothing_but_http_and_https) {
  test::scratch_dir dir("curl");
  const auto secret = dir / "secret.txt";
  {
    std::ofstream(secret) << "do not copy";
  }
  curl_http_client client;
  for (const std::string& url : {"file://" + secret.string(), std::string("ftp://127.0.0.1/x"), std::string("gopher://x")}) {
    SCOPED_TRACE(url);
    const auto request = client.get(url, dir / "copy.txt");
    client.poll();
    ASSERT_TRUE(request->is_done());
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.txt"));
  }
}

TEST(curl_http_client, finishes_a_transfer_whose_requester_is_gone_and_only_in_poll) {
  test::loopback_http_server server({{"/map", {200, map_reply, ""}}});
  test::scratch_dir dir("curl");
  curl_http_client client;
  std::weak_ptr<engine::http_request> watched;
  {
    const auto request = client.get(server.url("/map"), dir / "map.txt");
    watched = request;
  }
  // Without poll() nothing is handed over, however long the worker has been done.
  for (int i = 0; i < 1000 && server.requests_served() == 0; ++i) usleep(10000);
  usleep(100000);
  const auto request = watched.lock();
  ASSERT_TRUE(request);  // the client kept it
  EXPECT_FALSE(request->is_done());
  poll_until_done(client, *request);
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(test::read_text(dir / "map.txt"), map_reply);
}

TEST(curl_http_client, serves_the_runtime_and_a_routine_waiting_on_the_request) {
  test::loopback_http_server server({{"/map", {200, map_reply, ""}}});
  test::scratch_dir dir("curl");
  engine::runtime rt;
  auto& client = rt.set_http(std::make_unique<curl_http_client>());
  const auto request = rt.http().get(server.url("/map"), dir / "map.txt");
  for (int i = 0; i < 1000 && !request->is_done(); ++i) {
    usleep(10000);
    rt.step(0.01f);
  }
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(client.in_flight(), 0u);
}

}  // namespace
}  // namespace vantorel::platform
