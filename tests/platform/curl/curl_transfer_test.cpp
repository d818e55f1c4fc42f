// The curl client against a real HTTP server on 127.0.0.1 (cpp-httplib): what ends up in the data
// directory and what a request reports for each kind of reply a map server gives.
#include "platform/curl/curl_http_client.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/program_version.hpp"
#include "tests/platform/map_server.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

namespace fs = std::filesystem;

// Polls until the request is done, for at most about thirty seconds.
void poll_until_done(curl_http_client& client, const engine::http_request& request) {
  for (int i = 0; i < 3000 && !request.is_done(); ++i) {
    usleep(10000);
    client.poll();
  }
}

// Every name in the directory, sorted.
std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(curl_transfer, each_reply_of_a_map_server_leaves_the_whole_file_or_nothing) {
  const std::string reply = test::read_text(test::data_file("chertsey-api-reply.osm"));
  test::map_server server;
  std::string agent;
  server.on().Get("/ok", [&](const httplib::Request& req, httplib::Response& res) {
    agent = req.get_header_value("User-Agent");
    res.set_content(reply, "text/xml; charset=utf-8");
  });
  server.on().Get("/too-many", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("You requested too many nodes (limit is 50000). Either request a smaller area, or use planet.osm\n",
                    "text/plain; charset=utf-8");
  });
  server.on().Get("/busy", [](const httplib::Request&, httplib::Response& res) {
    res.status = 509;
    res.set_header("Retry-After", "17");
    res.set_content("Bandwidth limit exceeded", "text/plain");
  });
  server.on().Get("/slow-down", [](const httplib::Request&, httplib::Response& res) {
    res.status = 429;
    res.set_header("Retry-After", "3");
  });
  server.on().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("<html><body><h1>Internal Server Error</h1></body></html>", "text/html");
  });
  server.on().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    // Promises 1000 bytes, sends 100 and hangs up.
    res.set_content_provider(1000, "text/xml", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;
      const std::string part(100, 'x');
      return sink.write(part.data(), part.size());
    });
  });
  server.on().Get("/to-https", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("https://127.0.0.1:" + std::to_string(server.port()) + "/ok");
  });

  struct row {
    std::string url;
    long code;
    std::string error;  // empty: a success; else the start of the error
    double retry_after;
  };
  const row rows[] = {
      {server.url("/ok"), 200, "", 0.0},
      // A refusing server's own words in plain text come with its status.
      {server.url("/too-many"), 400,
       "HTTP 400: You requested too many nodes (limit is 50000). Either request a smaller area, or use planet.osm", 0.0},
      {server.url("/busy"), 509, "HTTP 509: Bandwidth limit exceeded", 17.0},
      {server.url("/slow-down"), 429, "HTTP 429", 3.0},
      // A page of HTML is no reason to show.
      {server.url("/broken"), 500, "HTTP 500", 0.0},
      {server.url("/cut"), 200, "transfer closed with 900 bytes remaining to read", 0.0},
      // A redirect never changes the scheme.
      {server.url("/to-https"), 302, "Protocol \"https\" not supported or disabled in libcurl", 0.0},
  };
  test::scratch_dir dir("curl-transfer");
  curl_http_client client;
  int n = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.url);
    const fs::path file = dir / ("key." + std::to_string(n++) + ".txt");
    const auto request = client.get(r.url, file);
    poll_until_done(client, *request);
    ASSERT_TRUE(request->is_done());
    EXPECT_EQ(request->response_code(), r.code);
    EXPECT_EQ(request->succeeded(), r.error.empty()) << request->error();
    EXPECT_EQ(request->error().substr(0, r.error.size()), r.error);
    EXPECT_DOUBLE_EQ(request->retry_after(), r.retry_after);
    EXPECT_EQ(fs::exists(file), r.error.empty());
  }
  EXPECT_EQ(test::read_text(dir / "key.0.txt"), reply);
  EXPECT_EQ(agent, std::string("vantorel/") + engine::program_version);
  // No partial download is left behind by any of them.
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"key.0.txt"});
}

TEST(curl_transfer, two_transfers_into_one_file_each_report_their_own_outcome) {
  // The first request of each pair gets the first reply, the second the other, one after the other.
  struct row {
    const char* name;
    int first_status, second_status;
    bool first_succeeds, second_succeeds;
    std::string file;  // what lies under the name at the end; "(none)" for nothing
  };
  const std::string a(6000, 'a'), b(9000, 'b');
  const row rows[] = {
      {"both whole", 200, 200, true, true, b},
      {"the first fails", 500, 200, false, true, b},
      {"the second fails", 200, 500, true, false, a},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test::map_server server;
    std::atomic<int> served{0};
    server.on().Get("/map", [&](const httplib::Request&, httplib::Response& res) {
      const bool first = served++ == 0;
      res.status = first ? r.first_status : r.second_status;
      server.send_held(res, first ? a : b, 1000);
    });
    test::scratch_dir dir("curl-transfer");
    const fs::path file = dir / "key.52.525,,13.410.txt";
    curl_http_client client;
    const auto first = client.get(server.url("/map"), file);
    const auto second = client.get(server.url("/map"), file);
    for (int i = 0; i < 1000 && first->bytes_received() == 0; ++i) {
      usleep(10000);
      client.poll();
    }
    EXPECT_FALSE(fs::exists(file)) << "nothing under the map's name while the body is on its way";
    server.open_gate();
    poll_until_done(client, *first);
    poll_until_done(client, *second);
    EXPECT_EQ(first->succeeded(), r.first_succeeds) << first->error();
    EXPECT_EQ(second->succeeded(), r.second_succeeds) << second->error();
    EXPECT_EQ(first->bytes_received(), a.size());
    EXPECT_EQ(second->bytes_received(), b.size());
    EXPECT_EQ(test::read_text(file), r.file);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"key.52.525,,13.410.txt"});
  }
}

TEST(curl_transfer, a_cancelled_transfer_ends_failed_and_leaves_no_file) {
  test::map_server server;
  server.on().Get("/map", [&](const httplib::Request&, httplib::Response& res) {
    server.send_held(res, std::string(100000, 'x'), 1000);
  });
  test::scratch_dir dir("curl-transfer");
  curl_http_client client;
  const auto request = client.get(server.url("/map"), dir / "key.52.525,,13.410.txt");
  for (int i = 0; i < 1000 && request->bytes_received() == 0; ++i) {
    usleep(10000);
    client.poll();
  }
  EXPECT_EQ(request->bytes_received(), 1000u) << "the body was on its way";
  request->cancel();
  poll_until_done(client, *request);
  EXPECT_TRUE(request->is_done());
  EXPECT_FALSE(request->succeeded());
  EXPECT_EQ(request->error(), "cancelled");
  EXPECT_TRUE(names(dir.path()).empty());
}

}  // namespace
}  // namespace vantorel::platform
