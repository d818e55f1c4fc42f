// HTTP GET into a file. The platform's client (libcurl) runs transfers off the main thread; a
// request's state changes only in poll(), which the runtime calls on the main thread each frame.
// A transfer runs to its end even when the scene that started it is gone, unless it is cancelled.
// The file appears only once the transfer has succeeded (the body goes to a partial file of its own,
// see partial_path, while it runs); a failed or cancelled transfer leaves none.
#pragma once

#include <atomic>
#include <cstdint>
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
  // Bytes of the body received so far.
  std::uint64_t bytes_received() const { return bytes_received_; }
  // Seconds the server asked to wait before the next request (a Retry-After header); 0 when none.
  double retry_after() const { return retry_after_; }
  // Asks the client to abandon the transfer; it then finishes as failed, leaving no file. The
  // client's worker may read the flag while it runs.
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_.load(); }

  // Set by the client, on the main thread.
  void finish(long response_code, std::string error) {
    response_code_ = response_code;
    error_ = std::move(error);
    progress_ = 1.0f;
    done_ = true;
  }
  void set_progress(float p) { progress_ = p; }
  void set_bytes_received(std::uint64_t bytes) { bytes_received_ = bytes; }
  void set_retry_after(double seconds) { retry_after_ = seconds; }

private:
  std::string url_;
  std::filesystem::path file_;
  bool done_ = false;
  long response_code_ = 0;
  std::string error_;
  float progress_ = 0.0f;
  std::uint64_t bytes_received_ = 0;
  double retry_after_ = 0.0;
  std::atomic<bool> cancelled_{false};
};

// Where the body of transfer number `transfer` into `file` is written until it has succeeded:
// "<file>.part-<transfer>". Each transfer has its own, so two transfers into one file never mix.
inline std::filesystem::path partial_path(const std::filesystem::path& file, std::uint64_t transfer) {
  std::filesystem::path partial = file;
  partial += ".part-" + std::to_string(transfer);
  return partial;
}

class http_client {
public:
  virtual ~http_client() = default;
  // Starts a GET of `url` whose body goes to `file`.
  virtual std::shared_ptr<http_request> get(const std::string& url, const std::filesystem::path& file) = 0;
  // Called by the runtime at the start of every frame: hands finished transfers to their requests.
  virtual void poll() {}
};

}  // namespace vantorel::engine
