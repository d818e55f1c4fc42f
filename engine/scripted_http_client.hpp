// An HTTP client for tests and offline runs: requests wait until the test (or a reply rule)
// finishes them; a successful reply writes its body into the request's file, a failed one none.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/http_client.hpp"

namespace vantorel::engine {

struct http_reply {
  long code = 200;
  std::string body;
  std::string error;  // non-empty: the transfer fails with this text and writes no body
  double retry_after = 0.0;  // the seconds of a Retry-After header; 0 for none
};

class scripted_http_client : public http_client {
public:
  std::shared_ptr<http_request> get(const std::string& url, const std::filesystem::path& file) override;
  // Replies chosen by `rule` are given at the next poll(); requests it returns nothing for wait.
  // A cancelled request finishes as failed at the next poll().
  void poll() override;

  void set_rule(std::function<std::optional<http_reply>(const std::string& url)> rule) { rule_ = std::move(rule); }
  // Finishes a request now, writing the body on success.
  void complete(const std::shared_ptr<http_request>& request, const http_reply& reply);

  const std::vector<std::shared_ptr<http_request>>& requests() const { return all_; }
  std::vector<std::shared_ptr<http_request>> pending() const;

private:
  std::function<std::optional<http_reply>(const std::string&)> rule_;
  std::vector<std::shared_ptr<http_request>> all_;
};

}  // namespace vantorel::engine
