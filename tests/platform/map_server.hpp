// An HTTP server on 127.0.0.1 for tests (cpp-httplib, in this process, on a thread of its own):
// the test gives it handlers by path; it stops when it goes out of scope. A body can be held back
// at a gate the test opens, so a test sees a transfer under way without racing a clock.
#pragma once

#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace vantorel::test {

class map_server {
public:
  map_server() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens already; stop() works only once the accept loop runs.
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) usleep(1000);
  }
  ~map_server() {
    open_gate();
    server_.stop();
    thread_.join();
  }
  map_server(const map_server&) = delete;
  map_server& operator=(const map_server&) = delete;

  // Handlers are set before the first request reaches them.
  httplib::Server& on() { return server_; }
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Bodies sent through send_held wait here until the gate opens (it opens when the server goes).
  void open_gate() { gate_open_ = true; }

  // Sends `first` bytes of `body` at once and the rest once the gate is open; the reply's length
  // is the whole body's.
  void send_held(httplib::Response& res, std::string body, std::size_t first, const char* type = "text/xml") {
    const std::size_t length = body.size();
    res.set_content_provider(length, type,
                             [this, body = std::move(body), first](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset >= first) {
                                 while (!gate_open_) usleep(2000);
                                 return sink.write(body.data() + offset, body.size() - offset);
                               }
                               return sink.write(body.data(), first);
                             });
  }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> gate_open_{false};
};

}  // namespace vantorel::test
