/*
 * Plays the part of a network by holding each request in all_ until a rule, a cancellation or a
 * direct complete() call finishes it. Finished requests stay in the list, so poll() and pending()
 * skip them by is_done().
 */
#include "engine/scripted_http_client.hpp"

#include <fstream>

namespace vantorel::engine {

std::shared_ptr<http_request> scripted_http_client::get(const std::string& url, const std::filesystem::path& file) {
  auto request = std::make_shared<http_request>(url, file);
  all_.push_back(request);
  return request;
}

void scripted_http_client::poll() {
  for (const auto& request : all_) {
    if (request->is_done()) continue;
    if (request->cancelled()) {
      request->finish(0, "cancelled");
      continue;
    }
    // Cancellation is handled above this check, so cancelled requests finish even when no rule is
    // set.
    if (!rule_) continue;
    if (auto reply = rule_(request->url())) complete(request, *reply);
  }
}

void scripted_http_client::complete(const std::shared_ptr<http_request>& request, const http_reply& reply) {
  request->set_retry_after(reply.retry_after);
  // An error text wins over the code: a reply with code 200 and an error still fails and writes no
  // file.
  if (!reply.error.empty()) {
    request->finish(reply.code, reply.error);
    return;
  }
  // As with a real transfer, a reply that is no success leaves no file.
  if (reply.code < 200 || reply.code >= 300) {
    request->finish(reply.code, "HTTP " + std::to_string(reply.code));
    return;
  }
  std::ofstream out(request->file(), std::ios::binary | std::ios::trunc);
  out << reply.body;
  out.close();
  // Checked after close(), which flushes the buffer, so a failed last write is caught too.
  if (!out) {
    request->finish(reply.code, "cannot write " + request->file().string());
    return;
  }
  request->set_bytes_received(reply.body.size());
  request->finish(reply.code, "");
}

std::vector<std::shared_ptr<http_request>> scripted_http_client::pending() const {
  std::vector<std::shared_ptr<http_request>> out;
  for (const auto& r : all_)
    if (!r->is_done()) out.push_back(r);
  return out;
}

}  // namespace vantorel::engine
