// The runtime: the services scripts reach (log, frame time, clock, random, input, location, HTTP,
// audio, data directory, screen), the registered scenes, and the frame loop. Without a renderer it
// is the headless runtime that tests drive frame by frame.
//
// One frame, in order: input (a touch that begins on a shown screen element belongs to the UI
// until it ends: it presses the button it began on and the scene never sees it) and platform polls → pending scene load → start() of components that
// have not started → update() → due timers → resumed routines → late_update() → frame-end steps
// (scene::at_frame_end) → render.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/debug_log.hpp"
#include "engine/frame_time.hpp"
#include "engine/http_client.hpp"
#include "engine/input.hpp"
#include "engine/local_clock.hpp"
#include "engine/location_service.hpp"
#include "engine/random_source.hpp"
#include "engine/renderer.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"

namespace vantorel::engine {

struct screen_size {
  int width = 720;
  int height = 1280;
};

// Builds a scene's objects; their early calls follow once it returns.
using scene_builder = std::function<void(scene&, runtime&)>;

// An asynchronous scene load: done once the scene has been loaded at the start of a later frame.
class scene_load {
public:
  bool is_done() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }

private:
  friend class runtime;
  bool done_ = false;
};

class runtime {
public:
  runtime();
  ~runtime();
  runtime(const runtime&) = delete;
  runtime& operator=(const runtime&) = delete;

  // Services.
  debug_log& log() { return log_; }
  const frame_time& time() const { return time_; }
  float delta_time() const { return time_.delta_time; }
  local_clock& clock() { return clock_; }
  random_source& random() { return random_; }
  engine::input& input() { return input_; }
  location_service& location() { return *location_; }
  http_client& http() { return *http_; }
  audio_output& audio() { return *audio_; }
  engine::renderer* renderer() const { return renderer_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  screen_size screen() const { return screen_; }

  void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }
  void set_screen(screen_size s) { screen_ = s; }
  // The renderer is not owned; null for headless runs.
  void set_renderer(engine::renderer* r) { renderer_ = r; }
  template <class T> T& set_location(std::unique_ptr<T> service) {
    T& ref = *service;
    location_ = std::move(service);
    return ref;
  }
  template <class T> T& set_http(std::unique_ptr<T> client) {
    T& ref = *client;
    http_ = std::move(client);
    return ref;
  }
  template <class T> T& set_audio(std::unique_ptr<T> output) {
    T& ref = *output;
    audio_ = std::move(output);
    return ref;
  }
  // The location service (or HTTP client, audio output) as its concrete type; throws if it is not one.
  template <class T> T& location_as() { return as<T>(*location_); }
  template <class T> T& http_as() { return as<T>(*http_); }
  template <class T> T& audio_as() { return as<T>(*audio_); }

  // Scenes.
  void register_scene(std::string name, int build_index, scene_builder build);
  int scene_count() const { return static_cast<int>(registry_.size()); }
  // Loads take effect at the start of the next frame; the last request of a frame wins.
  void load_scene(int build_index);
  void load_scene(const std::string& name);
  std::shared_ptr<scene_load> load_scene_async(int build_index);
  std::shared_ptr<scene_load> load_scene_async(const std::string& name);
  // Loads at once, outside any frame: the program's first scene, and tests. Inside a frame (from a
  // script) it throws, since the scene being run would go away under it.
  void load_scene_now(int build_index);
  void load_scene_now(const std::string& name);
  scene* active_scene() const { return active_.get(); }
  // The active scene; throws when none is loaded.
  scene& current() const;
  // The first active object of that name in the active scene, or null.
  scene_object* find_object(std::string_view name) const;

  // The frame loop. A frame cannot be stepped from inside a frame (it throws).
  void step(float delta_time);
  bool in_frame() const { return in_frame_; }
  void run_frames(int frames, float delta_time);

  // Runs a script call; a throw is written to the debug log as "<who>.<what>: <reason>" and swallowed.
  // Returns false when it threw.
  bool guarded(std::string_view who, std::string_view what, const std::function<void()>& call);

  // What routines read of the frame clock.
  const detail::routine_clock& routine_clock() const { return routine_clock_; }

private:
  // Hands this frame's touches that are the UI's to it; presses come after, with the list settled.
  void route_touches_to_ui();

  struct registered_scene {
    std::string name;
    int build_index;
    scene_builder build;
  };
  struct pending_load {
    const registered_scene* target;
    std::shared_ptr<scene_load> operation;
  };

  template <class T, class S> static T& as(S& service) {
    if (auto* typed = dynamic_cast<T*>(&service)) return *typed;
    throw std::logic_error("the runtime's service is of another type");
  }
  const registered_scene& find_registered(int build_index) const;
  const registered_scene& find_registered(const std::string& name) const;
  void activate(const registered_scene& target);

  debug_log log_;
  frame_time time_;
  detail::routine_clock routine_clock_;
  local_clock clock_;
  random_source random_;
  engine::input input_;
  std::vector<int> ui_fingers_;  // fingers whose touch began on the UI
  std::unique_ptr<location_service> location_;
  std::unique_ptr<http_client> http_;
  std::unique_ptr<audio_output> audio_;
  engine::renderer* renderer_ = nullptr;
  std::filesystem::path data_dir_;
  screen_size screen_;
  std::vector<registered_scene> registry_;
  std::optional<pending_load> pending_;
  std::unique_ptr<scene> active_;
  bool in_frame_ = false;
};

}  // namespace vantorel::engine
