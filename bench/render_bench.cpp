// Frames per second of the game world with every strip laid, drawn by the GL renderer into a
// hidden window (run it on a display, e.g. under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's
// software renderer): the densest API reply, and the Monaco extract with about 26,000 strips.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/runtime.hpp"
#include "engine/simulated_location.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/map_reader.hpp"
#include "platform/sdl/gl_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/ui_painter.hpp"
#include "game/map/map_file_name.hpp"
#include "scenes/game_world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vantorel;

// The middle of a map file's bounds, which come first in the file.
std::pair<double, double> bounds_middle(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  const std::size_t start = head.find("<bounds");
  pugi::xml_document doc;
  doc.load_string(head.substr(start, head.find("/>", start) + 2 - start).c_str());
  const pugi::xml_node b = doc.child("bounds");
  return {(b.attribute("minlat").as_double() + b.attribute("maxlat").as_double()) / 2.0,
          (b.attribute("minlon").as_double() + b.attribute("maxlon").as_double()) / 2.0};
}

// state.range(0): samples per pixel (0: drawn without multisampling).
void world_frames(benchmark::State& state, const char* map_file) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  const fs::path data = fs::temp_directory_path() / "vantorel-render-bench";
  fs::remove_all(data);
  game::map_reader::centre = {};
  game::building_maker::buildings_built = false;
  game::road_maker::roads_built = false;

  // The whole file is the map, stored under the name of the box around its middle, where the player stands.
  const fs::path source = fs::path(VANTOREL_SHARED_DIR) / "data" / "osm" / map_file;
  const auto [latitude, longitude] = bounds_middle(source);
  fs::create_directories(data);
  fs::copy_file(source, data / game::map_file_name(latitude, longitude));
  engine::runtime rt;
  rt.set_data_dir(data);
  rt.location_as<engine::simulated_location>().set_position(static_cast<float>(latitude), static_cast<float>(longitude));
  scenes::register_game_world(rt);
  rt.load_scene_now(scenes::game_world_index);
  // Lay every strip without drawing: one way per frame.
  for (int i = 0; i < 200000 && !(game::building_maker::buildings_built && game::road_maker::roads_built); ++i)
    rt.step(1.0f / 60.0f);
  if (!game::building_maker::buildings_built || !game::road_maker::roads_built) {
    state.SkipWithError("the map was not laid");
    return;
  }
  std::size_t meshes = 0;
  for (const auto& object : rt.current().objects()) meshes += object->get_component<engine::mesh_filter>() ? 1 : 0;

  platform::window_options options;
  options.hidden = true;
  options.vsync = false;
  platform::sdl_window window(options);
  platform::ui_painter ui(window.handle(), window.gl_context(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  platform::gl_renderer renderer(window, &ui, static_cast<int>(state.range(0)));
  rt.set_renderer(&renderer);
  rt.set_screen({options.width, options.height});
  // Let the strips settle into their batches, and the buffers they had while drawn alone be given
  // back, before timing.
  for (int i = 0; i < 200; ++i) {
    rt.step(1.0f / 60.0f);
    window.swap();
  }
  for (auto _ : state) {
    rt.step(1.0f / 60.0f);
    window.swap();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = renderer.last_draw_calls();
  state.counters["strip_objects"] = static_cast<double>(meshes);
  state.counters["merged_meshes"] = static_cast<double>(renderer.meshes().batched_meshes());
  state.counters["samples"] = renderer.samples();
  rt.set_renderer(nullptr);
  fs::remove_all(data);
}

void densest_reply(benchmark::State& state) { world_frames(state, "api-replies/moscow-api-reply.osm"); }
void monaco_extract(benchmark::State& state) { world_frames(state, "extracts/monaco-2016-extract.osm"); }

BENCHMARK(densest_reply)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(monaco_extract)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
