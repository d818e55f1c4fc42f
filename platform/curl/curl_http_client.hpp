// The HTTP client of the desktop game: GETs run one after another on a worker thread with libcurl,
// writing each reply's body into its file; poll() on the main thread hands finished transfers to
// their requests. Only http and https are fetched, and https peers are verified.
#pragma once

#include <atomic>
#include <condition_variable>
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

  // The body goes to "<file>.part" while the transfer runs and is renamed to the file only when the
  // transfer succeeded, so nobody reads a half-written reply (a map file still downloading); a failed
  // transfer leaves no file.
  std::shared_ptr<engine::http_request> get(const std::string& url, const std::filesystem::path& file) override;
  void poll() override;

  // Transfers asked for and not yet handed back by poll().
  std::size_t in_flight() const;

private:
  struct transfer {
    std::shared_ptr<engine::http_request> request;
    std::FILE* body = nullptr;  // null: the body is dropped
    std::filesystem::path partial;  // where the body is written until the transfer has succeeded
    std::atomic<float> progress{0.0f};
    long code = 0;
    std::string error;
  };
  void run();
  void perform(transfer& t);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<transfer>> queue_;
  std::vector<std::shared_ptr<transfer>> running_;  // asked for, not yet handed back (main thread)
  std::vector<std::shared_ptr<transfer>> finished_;
  std::atomic<bool> quitting_{false};
  std::thread worker_;
};

}  // namespace vantorel::platform
