// A tiny HTTP/1.0 server on 127.0.0.1 for tests: answers each GET from a table of paths (404 for
// the rest) on a thread of its own, until it goes out of scope.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

namespace vantorel::test {

struct canned_reply {
  int code = 200;
  std::string body;
  std::string extra_headers;  // each ending in "\r\n"
};

class loopback_http_server {
public:
  // The address is zeroed, so the port asked for is 0 and the kernel picks a free one; getsockname
  // then reads back which. The thread starts last, once the socket listens and port_ is set.
  explicit loopback_http_server(std::map<std::string, canned_reply> replies) : replies_(std::move(replies)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The listener is closed only after the join, so the thread does not poll a descriptor that is
  // gone.
  ~loopback_http_server() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  loopback_http_server(const loopback_http_server&) = delete;
  loopback_http_server& operator=(const loopback_http_server&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Counts replies sent, 404s included; the number rises after the client's socket is closed.
  int requests_served() const { return served_; }

private:
  // Handles one connection at a time, from accept to close.
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms limit lets the loop look at stop_ again when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const std::size_t start = request.find(' ') + 1;
      // The path is what lies between the first two spaces, query included: "GET /a?b HTTP/1.1"
      // gives "/a?b", which must match a key exactly.
      const std::string path = request.substr(start, request.find(' ', start) - start);
      const auto found = replies_.find(path);
      const canned_reply reply = found != replies_.end() ? found->second : canned_reply{404, "no such thing", ""};
      const std::string answer = "HTTP/1.0 " + std::to_string(reply.code) + " X\r\nContent-Length: " +
                                 std::to_string(reply.body.size()) + "\r\n" + reply.extra_headers + "\r\n" + reply.body;
      // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
      // would end the test process.
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
      ++served_;
    }
  }

  std::map<std::string, canned_reply> replies_;
  int listener_ = -1;
  int port_ = 0;
  // Shared between the test's thread and the server's, hence atomic.
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace vantorel::test
