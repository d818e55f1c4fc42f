// HTTP GET into a file. The platform's client (libcurl) runs transfers off the main thread; a
// request's state changes only in poll(), which the runtime calls on the main thread each frame.
// A transfer runs to its end even when the scene that started it is gone. The file appears only
// once the transfer has succeeded; a failed transfer leaves none.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vantorel::engine {

class http_request {
public:
  http_request(std::string url, std::filesystem::path file) : url_(std::move(url)), file_(std::move(file)) {}

  const std::string& url() const { return url_; }
  const std::filesystem::path& file() const { return file_; }
  bool is_done() const { return done_; }
  // Finished with a 2xx reply whose body is in the file.
  bool succeeded() const { return done_ && error_.empty(); }
  long response_code() const { return response_code_; }
  // Why the transfer failed; empty on success.
  const std::string& error() const { return error_; }
  float progress() const { return progress_; }

  // Set by the client, on the main thread.
  void finish(long response_code, std::string error) {
    response_code_ = response_code;
    error_ = std::move(error);
    progress_ = 1.0f;
    done_ = true;
  }
  void set_progress(float p) { progress_ = p; }

private:
  std::string url_;
  std::filesystem::path file_;
  bool done_ = false;
  long response_code_ = 0;
  std::string error_;
  float progress_ = 0.0f;
};

class http_client {
public:
  virtual ~http_client() = default;
  // Starts a GET of `url` whose body goes to `file`.
  virtual std::shared_ptr<http_request> get(const std::string& url, const std::filesystem::path& file) = 0;
  // Called by the runtime at the start of every frame: hands finished transfers to their requests.
  virtual void poll() {}
};

}  // namespace vantorel::engine
