// The game world's economy scripts for a player with a growing number of stored buildings: every
// building's timer, the collection countdown and its passes, the level and achievement tests that
// load the save file every frame, and a building panel. Reports the time of one frame.
//
// Two cases: "full" buildings (every count above capacity, so no timer writes; most frames of a
// player who has not walked by for a while) and "producing" buildings (counts below capacity,
// periods of 2 to 5 minutes ending at spread-out moments, so timers write the file now and then).
// Each case runs 1200 frames of 1/60 s after a 6-second warm-up; the figure is the mean frame.
//
// The level and achievement tests load the save file every frame through save_file_cache: each
// load reads the whole text and parses it again only when it differs byte for byte from the text
// parsed last, so what they see is always the file as it is at that moment. "parses_per_1000_frames"
// counts the loads that had to parse (every load of every script goes through save_file_cache).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "game/economy/achievement.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/hacker.hpp"
#include "game/economy/leveling.hpp"
#include "game/economy/place_building.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/account.hpp"
#include "game/save/save_file.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vantorel;

struct bench_dir {
  fs::path path = fs::temp_directory_path() / ("vantorel_economy_bench_" + std::to_string(::getpid()));
  bench_dir() { fs::create_directories(path); }
  ~bench_dir() { fs::remove_all(path); }
};

const char* const types[] = {"city", "farm", "mine", "factory", "windmill"};
const char* const resources[] = {"pawn", "food", "coal", "gears", "food"};

void write_account(const std::string& path, int buildings, const engine::local_date_time& now) {
  game::account a;
  a.user_name = "Zoë";
  a.empire_name = "Vantoria";
  a.capital_name = "Kirchberg";
  a.user_level = 3;
  a.pawns = 202;
  a.food = 546;
  a.coal = 1984;
  a.gears = 19;
  a.last_battle = "20240305";
  for (int i = 0; i < buildings; ++i) {
    game::building_obj b;
    b.building_type = types[i % 5];
    b.latitude = 48.137f + static_cast<float>(i % 100) * 1e-4f;
    b.longitude = 11.575f + static_cast<float>(i / 100) * 1e-4f;
    b.storage = i % 4;
    b.date = now;
    a.building_obj.push_back(b);
  }
  game::create_save_file(path, a);
  game::store_save_file(path, game::load_save_file(path));
}

engine::text_label* label(engine::scene& s, const char* name, engine::scene_object* parent = nullptr) {
  return &s.create_object(name, parent).add_component<engine::text_label>();
}

engine::scene_object* hidden(engine::scene& s, const char* name) {
  auto& o = s.create_object(name);
  o.set_active(false);
  return &o;
}

// The game world's economy, with `buildings` restored buildings on a 10 m grid around the player.
// With `timers_only` the world holds the buildings alone, to show their share of a frame.
void build_world(engine::scene& s, int buildings, bool producing, bool steady, bool timers_only) {
  auto& player = s.create_object("player");
  player.add_component<engine::audio_source>();
  auto& collector = player.add_component<game::collect_resources>();
  collector.sphere_radius = 25.0f;
  collector.pawn_ui = label(s, "pawn_ui");
  collector.food_ui = label(s, "food_ui");
  collector.coal_ui = label(s, "coal_ui");
  collector.gear_ui = label(s, "gear_ui");

  engine::scene_object* templates[5];
  for (int t = 0; t < 5; ++t) {
    auto& tpl = s.create_object(types[t]);
    tpl.set_position({-100000.0f, 0.3f, -100000.0f});
    tpl.add_component<engine::sphere_collider>().radius = 3.0f;
    auto& timer = tpl.add_component<game::resource_generation>();
    timer.timer = label(s, "timer", &tpl);
    timer.resources = label(s, "resources", &tpl);
    timer.resource_type = resources[t];
    timer.max_resource = 5;
    timer.max_time = 120.0 + 45.0 * t;
    timer.current_time = timer.max_time;
    templates[t] = &tpl;
  }
  const int side = 100;
  for (int i = 0; i < buildings; ++i) {
    const float x = static_cast<float>(i % side - side / 2) * 10.0f;
    const float z = static_cast<float>(i / side) * 10.0f;
    auto& copy = s.copy(*templates[i % 5], {x, 0.3f, z}, {});
    auto* timer = copy.get_component<game::resource_generation>();
    timer->building_id = i;
    timer->elapsed_time = 0.001;
    // Spread the ends of the periods; full buildings sit above capacity.
    timer->current_time = timer->max_time * static_cast<double>((i * 37) % 101 + 1) / 102.0;
    timer->current_resource = producing ? i % 4 : timer->max_resource + 1;
    // As after the world's first frame, in which every stored timer writes its count once.
    if (steady) timer->last_resource = timer->current_resource;
  }

  if (timers_only) return;

  auto& panel = s.create_object("farm_panel");
  panel.add_component<engine::audio_source>();
  panel.add_component<engine::audio_source>();
  auto& place = panel.add_component<game::place_building>();
  place.current_building = templates[1];
  place.pop_up_lack_resources = hidden(s, "pop_up_lack_resources");
  place.pop_up_built = hidden(s, "pop_up_built");
  place.pop_up_too_close = hidden(s, "pop_up_too_close");
  place.pawn_cost = 10;
  place.food_cost = 20;
  place.coal_cost = 30;
  place.gear_cost = 4;
  place.buildable_text = label(s, "buildable_text");
  place.pawn_cost_text = label(s, "pawn_cost_text");
  place.food_cost_text = label(s, "food_cost_text");
  place.coal_cost_text = label(s, "coal_cost_text");
  place.gear_cost_text = label(s, "gear_cost_text");

  auto& levels = s.create_object("leveling").add_component<game::leveling>();
  levels.level_up_box = hidden(s, "level_up_box");
  levels.level_ui = label(s, "level_ui");
  for (auto** field : {&levels.empire_name_1, &levels.empire_name_2, &levels.empire_name_3, &levels.empire_name_4,
                       &levels.empire_name_5, &levels.empire_name_6, &levels.empire_name_7, &levels.empire_name_8,
                       &levels.empire_name_9, &levels.empire_name_10})
    *field = label(s, "empire_name");

  auto& holder = s.create_object("achievements");
  holder.add_component<engine::audio_source>();
  holder.add_component<engine::audio_source>();
  auto& ach = holder.add_component<game::achievement>();
  for (auto** field : {&ach.ach_one, &ach.ach_two, &ach.ach_three, &ach.ach_four, &ach.ach_five, &ach.ach_six,
                       &ach.ach_seven, &ach.ach_eight, &ach.ach_nine, &ach.ach_ten, &ach.ach_one_popup,
                       &ach.ach_two_popup, &ach.ach_three_popup, &ach.ach_four_popup, &ach.ach_five_popup,
                       &ach.ach_six_popup, &ach.ach_seven_popup, &ach.ach_eight_popup, &ach.ach_nine_popup,
                       &ach.ach_ten_popup})
    *field = hidden(s, "badge");

  auto& button = s.create_object("hacker_button");
  button.add_component<game::hacker>().self = &button;
}

struct world {
  bench_dir dir;
  engine::runtime rt;

  world(int buildings, bool producing, bool steady, bool timers_only = false) {
    rt.set_data_dir(dir.path);
    rt.clock().set_local(2024, 3, 5, 14, 7, 9.0, std::chrono::minutes{60});
    write_account(game::save_file_path(rt), buildings, rt.clock().now());
    game::collect_resources::pawns_stored = 202;
    game::collect_resources::food_stored = 546;
    game::collect_resources::coal_stored = 1984;
    game::collect_resources::gears_stored = 19;
    rt.register_scene("game_world", 2, [=](engine::scene& s, engine::runtime&) {
      build_world(s, buildings, producing, steady, timers_only);
    });
    rt.load_scene_now("game_world");
  }
};

void run(benchmark::State& state, bool producing, bool timers_only = false) {
  const int buildings = static_cast<int>(state.range(0));
  world w(buildings, producing, true, timers_only);
  engine::runtime& rt = w.rt;
  // Level-ups and the achievements a new world earns at once, then 5 s of routines in flight.
  rt.run_frames(360, 1.0f / 60.0f);

  const std::size_t parses = game::save_file_cache::parse_count();
  std::int64_t frames = 0;
  for (auto _ : state) {
    rt.step(1.0f / 60.0f);
    ++frames;
  }
  state.SetItemsProcessed(frames);
  state.counters["parses_per_1000_frames"] =
      1000.0 * static_cast<double>(game::save_file_cache::parse_count() - parses) / static_cast<double>(frames);
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(game::save_file_path(rt)));
  // Any failure of a script would show here; it must stay 0.
  double errors = 0;
  for (const auto& line : rt.log().lines())
    if (line.kind == engine::log_line::level::error) ++errors;
  state.counters["errors"] = errors;
}

// The world's first frame, in which every stored timer writes its count: all of them go into one
// save-file update at the end of the frame.
void BM_economy_first_frame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      world w(static_cast<int>(state.range(0)), true, false);
      state.ResumeTiming();
      w.rt.step(1.0f / 60.0f);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void BM_economy_frame_full(benchmark::State& state) { run(state, false); }
void BM_economy_frame_producing(benchmark::State& state) { run(state, true); }
void BM_economy_frame_full_timers_only(benchmark::State& state) { run(state, false, true); }
void BM_economy_frame_producing_timers_only(benchmark::State& state) { run(state, true, true); }

}  // namespace

// 1200 frames are 20 s of play at 60 frames a second: ten collection passes.
BENCHMARK(BM_economy_frame_full)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_economy_first_frame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_economy_frame_producing)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_economy_frame_full_timers_only)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_economy_frame_producing_timers_only)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(1200);
