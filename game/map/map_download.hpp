// The one map transfer of the game, kept across scene loads: at most one runs at a time, a newer
// box supersedes (cancels) an older one, and failures back off (1, 2, 4 ... 60 seconds, or what the
// server's Retry-After asks) so a reset and start-up loop never hammers the server. Every
// local_map_data of the active scene drives it once per frame, so a failure is logged also when the
// scene that started the transfer is gone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/http_client.hpp"
#include "engine/runtime.hpp"

namespace vantorel::game {

class map_download {
public:
  // What the player is shown of the transfer under way.
  struct under_way {
    std::filesystem::path file;
    std::uint64_t bytes_received = 0;
    double waiting_seconds = 0.0;  // > 0: the transfer starts after this back-off
  };

  // Fetches `url` into `file`. A transfer into the same file that is under way goes on; any other
  // is cancelled. During a back-off the transfer waits for its end.
  static void start(engine::runtime& rt, const std::string& url, const std::filesystem::path& file);
  // Hands a finished transfer its outcome (logged on failure) and starts a waiting one when due.
  static void pump(engine::runtime& rt);
  // The transfer asked for and not yet finished, if any.
  static std::optional<under_way> current(engine::runtime& rt);
  // Back to no transfer and no back-off (a new runtime in tests).
  static void forget();

  static constexpr double longest_back_off = 60.0;

private:
  struct waiting {
    std::string url;
    std::filesystem::path file;
  };
  static inline std::shared_ptr<engine::http_request> running_;
  static inline std::optional<waiting> waiting_;
  static inline int failures_ = 0;
  static inline double not_before_ = 0.0;
};

}  // namespace vantorel::game
