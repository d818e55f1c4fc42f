// The map download end to end: the request, the reply on disk under the map's name, and the map
// reader's read of that file into the world model. Online through the curl client against a map
// server on 127.0.0.1 (cpp-httplib) serving a dense real API reply, and offline through the region
// client cutting the same kind of box from the bundled Monaco region.
//
// Counters: reply_kB, the size of the map file; sent_kB, what went over the wire; nodes, what the
// reader laid.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "engine/http_client.hpp"
#include "game/map/map_file_name.hpp"
#include "game/map/map_reader.hpp"
#include "platform/curl/curl_http_client.hpp"
#include "platform/osm_region/region_http_client.hpp"
#include "tests/platform/map_server.hpp"

namespace {

namespace fs = std::filesystem;

std::string whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A data directory of its own for the run.
struct scratch {
  fs::path dir = fs::temp_directory_path() / ("vantorel-download-bench-" + std::to_string(getpid()));
  scratch() { fs::create_directories(dir); }
  ~scratch() { fs::remove_all(dir); }
};

// Fetches `url` into the map file of `box` and reads it, as often as the benchmark asks.
void fetch_and_read(benchmark::State& state, vantorel::engine::http_client& client, const std::string& url,
                    const vantorel::game::map_box& box) {
  scratch data;
  const fs::path file = data.dir / box.file_name();
  vantorel::game::map_reader reader;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    const auto request = client.get(url, file);
    while (!request->is_done()) {
      client.poll();
      if (!request->is_done()) usleep(100);
    }
    if (!request->succeeded()) {
      state.SkipWithError(request->error().c_str());
      return;
    }
    bytes = fs::file_size(file);
    reader.nodes = {};
    reader.ways = {};
    reader.chart_file(whole_file(file));
    fs::remove(file);
  }
  state.counters["reply_kB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["nodes"] = static_cast<double>(reader.nodes.size());
}

// The text gzipped, as a map server sends it to a client that takes gzip.
std::string gzipped(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The server sends the reply as it is, or gzipped (state.range(0) == 1), compressed once beforehand.
void online_over_loopback(benchmark::State& state) {
  // District 1 of Ho Chi Minh City: about 0.01 degrees square, 5738 nodes, 2.1 MB.
  const std::string reply = whole_file(std::string(VANTOREL_SHARED_DIR) + "/data/osm/api-replies/hcmc-district1-api-reply.osm");
  const bool gzip = state.range(0) == 1;
  const std::string body = gzip ? gzipped(reply) : reply;
  vantorel::test::map_server server;
  server.on().Get("/api/0.6/map", [&](const httplib::Request&, httplib::Response& res) {
    if (gzip) res.set_header("Content-Encoding", "gzip");
    // A content provider, so that the server does not compress the body itself.
    res.set_content_provider(body.size(), "text/xml; charset=utf-8",
                             [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body.data() + offset, length);
                             });
  });
  state.counters["sent_kB"] = static_cast<double>(body.size()) / 1024.0;
  const vantorel::game::map_box box = vantorel::game::map_box::around(10.78541, 106.69142);
  vantorel::platform::curl_http_client client;
  fetch_and_read(state, client, server.url("/api/0.6/map?bbox=" + box.bbox()), box);
}

void offline_from_the_region(benchmark::State& state) {
  auto region = std::make_shared<const vantorel::platform::osm_region>(vantorel::platform::osm_region::read_file(
      std::string(VANTOREL_SOURCE_DIR) + "/assets/maps/monaco-2016-extract.osm.pbf"));
  // Monte Carlo, the densest part of the region.
  const vantorel::game::map_box box = vantorel::game::map_box::around(43.74, 7.425);
  vantorel::platform::region_http_client client(region, "monaco-2016-extract.osm.pbf");
  fetch_and_read(state, client, "offline:/api/0.6/map?bbox=" + box.bbox(), box);
}

}  // namespace

BENCHMARK(online_over_loopback)->ArgName("gzip")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(offline_from_the_region)->Unit(benchmark::kMillisecond)->UseRealTime();
