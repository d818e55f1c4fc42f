// The offline map server: answers the API's `map` call (".../api/0.6/map?bbox=W,S,E,N") from an
// osm_region in memory through the engine's HTTP client interface, so the game's whole download
// path runs without a network. A box the API would refuse, or one wholly outside the region, fails
// like the API's 400 with a text that says the region's extent and how to play online.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/http_client.hpp"
#include "platform/osm_region/osm_region.hpp"

namespace vantorel::platform {

class region_http_client : public engine::http_client {
public:
  // `name` is how the region is called in messages (its file's name).
  region_http_client(std::shared_ptr<const osm_region> region, std::string name);

  std::shared_ptr<engine::http_request> get(const std::string& url, const std::filesystem::path& file) override;
  // Answers every request asked for before this frame.
  void poll() override;

private:
  void answer(engine::http_request& request);

  std::shared_ptr<const osm_region> region_;
  std::string name_;
  std::deque<std::shared_ptr<engine::http_request>> waiting_;
  std::uint64_t transfers_ = 0;
};

}  // namespace vantorel::platform
