// The HTTP client of the desktop game: GETs run one after another on a worker thread with libcurl,
// writing each reply's body into its file; poll() on the main thread hands finished transfers to
// their requests. Only https is fetched from other machines (peers and host names verified), plain
// http only from this one (a loopback address), and a redirect never changes the scheme.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/http_client.hpp"

namespace vantorel::platform {

class curl_http_client : public engine::http_client {
public:
  curl_http_client();
  // Abandons transfers still running and waits for the worker.
  ~curl_http_client() override;
  curl_http_client(const curl_http_client&) = delete;
  curl_http_client& operator=(const curl_http_client&) = delete;

  // The body goes to a partial file of this transfer's own (engine::partial_path) while it runs and
  // is renamed to the file only when the reply was 200 with its whole body, so nobody reads a
  // half-written reply and two transfers into one file never mix; any other end leaves no file.
  std::shared_ptr<engine::http_request> get(const std::string& url, const std::filesystem::path& file) override;
  void poll() override;

  // Transfers asked for and not yet handed back by poll().
  std::size_t in_flight() const;

private:
  struct transfer {
    std::shared_ptr<engine::http_request> request;
    std::FILE* body = nullptr;  // null: the body is dropped
    std::filesystem::path partial;  // where the body is written until the transfer has succeeded
    bool plain_http = false;  // allowed to loopback peers only
    std::atomic<float> progress{0.0f};
    std::atomic<std::uint64_t> bytes{0};
    long code = 0;
    double retry_after = 0.0;
    std::string error;
  };
  void run();
  void perform(transfer& t);
  // Opens a partial file no other transfer uses; false when none can be made.
  bool open_partial(transfer& t, std::string& why);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<transfer>> queue_;
  std::vector<std::shared_ptr<transfer>> running_;  // asked for, not yet handed back (main thread)
  std::vector<std::shared_ptr<transfer>> finished_;
  std::atomic<bool> quitting_{false};
  std::uint64_t transfers_ = 0;  // main thread
  std::thread worker_;
};

}  // namespace vantorel::platform
