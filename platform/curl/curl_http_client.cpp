/*
 * Fetches addresses over HTTP on one worker thread while the main thread starts requests and
 * collects results. get() checks the address, opens a partial file and queues the transfer; run()
 * takes it off the queue and perform() carries it out; poll() then reports the outcome to the
 * request. The lists are shared under mutex_, while progress, byte count and the quitting flag are
 * atomics that the worker and the main thread use without it. A transfer stays in running_ from
 * get() until poll() has collected it.
 */
#include "platform/curl/curl_http_client.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <curl/curl.h>

#include "engine/program_version.hpp"

namespace vantorel::platform {

namespace {

// Says honestly who asks, as the map servers' usage rules want.
const std::string user_agent = std::string("vantorel/") + engine::program_version;

// libcurl's global setup is per process, so all clients share this flag.
std::once_flag curl_ready;

// Serves both the host part of an address, where IPv6 stands in brackets as in [::1], and the bare
// peer IP that on_connected gets.
bool loopback_host(std::string_view host) {
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

// The scheme and host of an address, lower case as curl gives them; empty when it is no address.
std::pair<std::string, std::string> scheme_and_host(const std::string& url) {
  std::pair<std::string, std::string> out;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return out;
  char* scheme = nullptr;
  char* host = nullptr;
  // No flags are given, so curl does not guess a missing scheme: such an address fails to parse
  // and yields the empty pair.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    out = {scheme, host};
  }
  // Both strings belong to curl and were copied into the result above; freeing one that is still
  // null does nothing.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(parsed);
  return out;
}

// Why the address is not fetched; empty when it is.
std::string refusal(const std::string& url) {
  const auto [scheme, host] = scheme_and_host(url);
  if (scheme == "https") return "";
  if (scheme == "http" && loopback_host(host)) return "";
  if (scheme == "http") return "plain http is fetched only from this machine (a loopback address); use https: " + url;
  return "only https addresses are fetched: " + url;
}

// curl takes a return value other than the bytes offered as a write error and ends the transfer.
// Without a file the full count is claimed, so the body is dropped and the transfer goes on.
std::size_t write_body(char* data, std::size_t size, std::size_t count, void* file) {
  if (file == nullptr) return size * count;
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// Seconds a Retry-After header asks for: a number of seconds or an HTTP date; 0 when absent.
double retry_after_seconds(CURL* curl) {
  curl_header* header = nullptr;
  // The -1 picks the last response, so after a redirect the final server's header counts.
  if (curl_easy_header(curl, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return 0.0;
  const std::string value = header->value;
  // A value of digits alone, such as 120, is a delay in seconds; other text is tried as a date.
  if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
    return std::strtod(value.c_str(), nullptr);
  const std::time_t when = curl_getdate(value.c_str(), nullptr);
  // curl_getdate gives -1 for text it cannot read as a date, which counts as no delay; a date
  // already past becomes 0 below.
  if (when < 0) return 0.0;
  return std::max(0.0, std::difftime(when, std::time(nullptr)));
}

// What a refusing server says in a plain-text body (the API's "You requested too many nodes ..."):
// its first line, shortened; empty when the body is no short text.
std::string stated_reason(CURL* curl, const std::filesystem::path& body) {
  char* type = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || type == nullptr ||
      std::string_view(type).substr(0, 10) != "text/plain")
    return "";
  // Read back by name, so perform() must have closed the body file first or buffered text could be
  // absent.
  std::ifstream in(body, std::ios::binary);
  std::string text(300, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  text = text.substr(0, text.find_first_of("\r\n"));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What on_progress reaches through curl's single data pointer: the two values poll() reads, and
// the two conditions that end a transfer early.
struct progress_target {
  std::atomic<float>* progress;
  std::atomic<std::uint64_t>* bytes;
  const engine::http_request* request;
  const std::atomic<bool>* quitting;
};

int on_progress(void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* to = static_cast<progress_target*>(data);
  // The total is 0 while the reply's length is unknown; the fraction then keeps its last value,
  // and the byte count alone shows movement.
  if (total > 0) *to->progress = static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
  *to->bytes = static_cast<std::uint64_t>(now);
  // A non-zero answer abandons the transfer: the program is closing, or nobody wants it any more.
  return to->quitting->load() || to->request->cancelled() ? 1 : 0;
}

// Plain http may only ever reach this machine, also after a redirect or a name lookup.
int on_connected(void* data, char* peer, char*, int, int) {
  // The peer is the IP address actually connected to, so a host name that passed refusal() is
  // judged again by where it led, before the request is sent.
  const bool plain_http = *static_cast<const bool*>(data);
  return !plain_http || loopback_host(peer) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

}  // namespace

curl_http_client::curl_http_client() {
  // Must be done before the worker starts, since the worker makes curl handles.
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::thread([this] { run(); });
}

curl_http_client::~curl_http_client() {
  quitting_ = true;
  wake_.notify_all();
  // After the join no other thread uses queue_, so the loop below needs no lock. What is left
  // there never reached perform(), so its partial file is still open and has to be closed and
  // removed here.
  worker_.join();
  std::error_code ignored;
  for (auto& t : queue_) {
    if (t->body) std::fclose(t->body);
    if (!t->partial.empty()) std::filesystem::remove(t->partial, ignored);
  }
}

bool curl_http_client::open_partial(transfer& t, std::string& why) {
  // Exclusive creation: a partial name left by another run (or program) is never shared.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Each attempt takes a fresh number, so a name already in use costs one more round; an error
    // other than EEXIST ends the loop at once.
    t.partial = engine::partial_path(t.request->file(), ++transfers_);
    t.body = std::fopen(t.partial.c_str(), "wbx");
    if (t.body != nullptr) return true;
    if (errno != EEXIST) break;
  }
  why = "cannot write " + t.partial.string() + ": " + std::strerror(errno);
  t.partial.clear();
  return false;
}

std::shared_ptr<engine::http_request> curl_http_client::get(const std::string& url, const std::filesystem::path& file) {
  auto t = std::make_shared<transfer>();
  t->request = std::make_shared<engine::http_request>(url, file);
  // A request that cannot start is reported failed at the next poll, like one that ran.
  const auto fail_now = [&](std::string why) {
    t->error = std::move(why);
    std::lock_guard lock(mutex_);
    // Entered in both lists, because poll() looks up each finished transfer in running_ to erase
    // it.
    running_.push_back(t);
    finished_.push_back(t);
    return t->request;
  };
  if (std::string why = refusal(url); !why.empty()) return fail_now(std::move(why));
  t->plain_http = url.starts_with("http:") || url.starts_with("HTTP:");
  if (!file.empty()) {
    std::string why;
    if (!open_partial(*t, why)) return fail_now(std::move(why));
  }
  {
    // Both lists change under one lock, so the worker cannot finish a transfer before running_
    // holds it; poll() would otherwise erase an entry that is not there.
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
    // Swapped out under the lock and reported after it is released, so whatever finish() sets off
    // can take mutex_ again. The plain fields are then read without the lock, as the worker
    // stopped writing them before it queued the transfer here.
    done.swap(finished_);
    for (const auto& t : done) running_.erase(std::find(running_.begin(), running_.end(), t));
    for (const auto& t : running_) {
      t->request->set_progress(t->progress.load());
      t->request->set_bytes_received(t->bytes.load());
    }
  }
  for (const auto& t : done) {
    t->request->set_bytes_received(t->bytes.load());
    t->request->set_retry_after(t->retry_after);
    t->request->finish(t->code, t->error);
  }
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
      // Quitting wins over waiting work; the destructor cleans up what stays queued.
      if (quitting_) return;
      t = queue_.front();
      queue_.pop_front();
    }
    // Run without the lock, so get() and poll() are not held up for the length of a transfer.
    perform(*t);
    std::lock_guard lock(mutex_);
    finished_.push_back(t);
  }
}

void curl_http_client::perform(transfer& t) {
  // A request cancelled while queued gets no handle; it skips the network and goes through the
  // same clean-up below.
  CURL* curl = t.request->cancelled() ? nullptr : curl_easy_init();
  CURLcode result = CURLE_FAILED_INIT;
  char error[CURL_ERROR_SIZE] = {};
  if (curl != nullptr) {
    const std::string scheme = t.plain_http ? "http" : "https";
    curl_easy_setopt(curl, CURLOPT_URL, t.request->url().c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    // A redirect keeps the scheme: https never falls back to plain http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, on_connected);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, static_cast<void*>(&t.plain_http));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled transfer (under 10 bytes a second for a minute) ends as failed.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 10L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // Keeps curl from using signals for its timeouts, which is needed in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(t.body));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    progress_target target{&t.progress, &t.bytes, t.request.get(), &quitting_};
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, static_cast<void*>(&target));
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);

    result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.code);
    t.retry_after = retry_after_seconds(curl);
  }
  // Tested first, because curl reports a cancelled transfer with the same abort code as a peer
  // that on_connected turned down.
  if (t.request->cancelled())
    t.error = "cancelled";
  else if (result == CURLE_ABORTED_BY_CALLBACK && t.plain_http)
    t.error = "plain http is fetched only from this machine (a loopback address)";
  else if (curl == nullptr)
    t.error = "cannot make a transfer";
  else if (result != CURLE_OK)
    t.error = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(result));
  else if (t.code != 200)
    t.error = "HTTP " + std::to_string(t.code);
  // Closing flushes the last buffered bytes, so a full disk may show only here. It also has to
  // come before the file is read back or renamed.
  const bool closed = t.body == nullptr || std::fclose(t.body) == 0;
  if (!closed && t.error.empty()) t.error = "cannot finish writing the reply";
  // Adds the server's own words to the status, as in "HTTP 400: " and then the first line of its
  // text. This still needs the handle, which is why that is cleaned up last.
  if (result == CURLE_OK && t.code >= 400 && t.body) {
    if (const std::string reason = stated_reason(curl, t.partial); !reason.empty()) t.error += ": " + reason;
  }
  if (t.body) {
    std::error_code failed;
    // A failed rename fills in the error, and the error then has the partial file removed.
    if (t.error.empty()) std::filesystem::rename(t.partial, t.request->file(), failed);
    if (failed) t.error = "cannot put the reply in place: " + failed.message();
    if (!t.error.empty()) std::filesystem::remove(t.partial, failed);
  }
  t.body = nullptr;
  t.progress = 1.0f;
  if (curl != nullptr) curl_easy_cleanup(curl);
}

}  // namespace vantorel::platform
