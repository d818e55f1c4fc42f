/*
 * Answers map requests from the region in memory, with no network involved. get only queues a
 * request; poll later answers the queue in order of arrival, so callers must keep polling to see
 * results. answer takes the box from the URL, has the region cut the reply, writes it to a partial
 * file and renames that to the requested path. Each of its returns follows a finish call: 200 for
 * success, 404 or 400 for a refusal, 0 for a cancelled request or a file error.
 */
#include "platform/osm_region/region_http_client.hpp"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace vantorel::platform {

region_http_client::region_http_client(std::shared_ptr<const osm_region> region, std::string name)
    : region_(std::move(region)), name_(std::move(name)) {}

std::shared_ptr<engine::http_request> region_http_client::get(const std::string& url, const std::filesystem::path& file) {
  auto request = std::make_shared<engine::http_request>(url, file);
  waiting_.push_back(request);
  return request;
}

void region_http_client::poll() {
  while (!waiting_.empty()) {
    const std::shared_ptr<engine::http_request> request = std::move(waiting_.front());
    waiting_.pop_front();
    answer(*request);
  }
}

void region_http_client::answer(engine::http_request& request) {
  if (request.cancelled()) {
    request.finish(0, "cancelled");
    return;
  }
  const std::string& url = request.url();
  const auto path = url.find("/api/0.6/map?");
  // The search starts at the call's path, so a "bbox=" earlier in the URL is not taken. Starting
  // at 0 merely avoids an npos offset, as a URL without the path is refused next.
  const auto key = url.find("bbox=", path == std::string::npos ? 0 : path);
  if (path == std::string::npos || key == std::string::npos) {
    request.finish(404, "HTTP 404: the offline map answers only the map call (/api/0.6/map?bbox=...), not " + url);
    return;
  }
  std::string body;
  try {
    // Five is the length of "bbox=". From "bbox=1,2,3,4&x=5" the parser gets "1,2,3,4"; without an
    // '&' it gets everything to the end.
    const std::string_view rest = std::string_view(url).substr(key + 5);
    const region_box box = parse_bbox(rest.substr(0, rest.find('&')));
    const region_box& all = region_->extent();
    if (!region_->overlaps(box)) {
      request.finish(400, fmt::format("HTTP 400: the box {},{},{},{} lies outside the offline map {}, which covers "
                                      "latitudes {:.4f} to {:.4f} and longitudes {:.4f} to {:.4f}; walk back into it, "
                                      "or play online with --osm-api URL",
                                      box.west, box.south, box.east, box.north, name_, all.south, all.north, all.west,
                                      all.east));
      return;
    }
    body = region_->map_xml(box);
  } catch (const bad_box& refused) {
    request.finish(400, std::string("HTTP 400: ") + refused.what());
    return;
  }

  const std::filesystem::path partial = engine::partial_path(request.file(), ++transfers_);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    // Closed before the test because buffered bytes may reach the disk only now, and a full disk
    // would show only here.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      request.finish(0, "cannot write " + partial.string());
      return;
    }
  }
  // Only a completely written file takes the requested name, so a failed write leaves whatever was
  // there untouched.
  std::error_code failed;
  std::filesystem::rename(partial, request.file(), failed);
  if (failed) {
    std::filesystem::remove(partial, failed);
    request.finish(0, "cannot put the map in place: " + failed.message());
    return;
  }
  request.set_bytes_received(body.size());
  request.finish(200, "");
}

}  // namespace vantorel::platform
