#include "platform/curl/curl_http_client.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include <curl/curl.h>

#include "engine/program_version.hpp"

namespace vantorel::platform {

namespace {

// Says honestly who asks, as the map servers' usage rules want.
const std::string user_agent = std::string("vantorel/") + engine::program_version;

std::once_flag curl_ready;

bool fetchable(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* file) {
  if (file == nullptr) return size * count;
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

}  // namespace

curl_http_client::curl_http_client() {
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::thread([this] { run(); });
}

curl_http_client::~curl_http_client() {
  quitting_ = true;
  wake_.notify_all();
  worker_.join();
  for (auto& t : queue_)
    if (t->body) std::fclose(t->body);
}

std::shared_ptr<engine::http_request> curl_http_client::get(const std::string& url, const std::filesystem::path& file) {
  auto t = std::make_shared<transfer>();
  t->request = std::make_shared<engine::http_request>(url, file);
  // A request that cannot start is reported failed at the next poll, like one that ran.
  const auto fail_now = [&](std::string why) {
    t->error = std::move(why);
    std::lock_guard lock(mutex_);
    running_.push_back(t);
    finished_.push_back(t);
    return t->request;
  };
  if (!fetchable(url)) return fail_now("only http and https addresses are fetched: " + url);
  if (!file.empty()) {
    t->partial = file;
    t->partial += ".part";
    t->body = std::fopen(t->partial.c_str(), "wb");
    if (t->body == nullptr) return fail_now("cannot write " + t->partial.string() + ": " + std::strerror(errno));
  }
  {
    std::lock_guard lock(mutex_);
    running_.push_back(t);
    queue_.push_back(t);
  }
  wake_.notify_one();
  return t->request;
}

void curl_http_client::poll() {
  std::vector<std::shared_ptr<transfer>> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(finished_);
    for (const auto& t : done) running_.erase(std::find(running_.begin(), running_.end(), t));
    for (const auto& t : running_) t->request->set_progress(t->progress.load());
  }
  for (const auto& t : done) t->request->finish(t->code, t->error);
}

std::size_t curl_http_client::in_flight() const {
  std::lock_guard lock(mutex_);
  return running_.size();
}

void curl_http_client::run() {
  for (;;) {
    std::shared_ptr<transfer> t;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
      if (quitting_) return;
      t = queue_.front();
      queue_.pop_front();
    }
    perform(*t);
    std::lock_guard lock(mutex_);
    finished_.push_back(t);
  }
}

void curl_http_client::perform(transfer& t) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    t.error = "cannot make a transfer";
    if (t.body) std::fclose(t.body);
    t.body = nullptr;
    return;
  }
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, t.request->url().c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled transfer (under 10 bytes a second for a minute) ends as failed.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 10L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(t.body));
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  struct progress_target {
    transfer* t;
    const std::atomic<bool>* quitting;
  } target{&t, &quitting_};
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, static_cast<void*>(&target));
  using progress_fn = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  const progress_fn on_progress = [](void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
    auto* to = static_cast<progress_target*>(data);
    if (total > 0) to->t->progress = static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
    // A non-zero answer abandons the transfer: the program is closing.
    return to->quitting->load() ? 1 : 0;
  };
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);

  const CURLcode result = curl_easy_perform(curl);
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  t.code = code;
  if (result != CURLE_OK)
    t.error = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(result));
  else if (code < 200 || code > 299)
    t.error = "HTTP " + std::to_string(code);
  if (t.body && std::fclose(t.body) != 0 && t.error.empty()) t.error = "cannot finish writing the reply";
  if (t.body) {
    std::error_code failed;
    if (t.error.empty()) std::filesystem::rename(t.partial, t.request->file(), failed);
    if (failed) t.error = "cannot put the reply in place: " + failed.message();
    if (!t.error.empty()) std::filesystem::remove(t.partial, failed);
  }
  t.body = nullptr;
  t.progress = 1.0f;
  curl_easy_cleanup(curl);
}

}  // namespace vantorel::platform
