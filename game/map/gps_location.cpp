/*
 * If the location service already runs, start passes its last fix straight to the map download.
 * Otherwise a routine starts the service, waits for it to initialize and then sets up a repeating
 * update, which refreshes the labels and passes on the fix each time. A timeout or failure ends
 * the routine before that update is set up.
 */
#include "game/map/gps_location.hpp"

#include <array>
#include <charconv>
#include <string>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/map/local_map_data.hpp"

namespace vantorel::game {

namespace {

// Labels are optional: one the scene leaves unset is skipped.
void show(engine::text_label* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

// A number in its general form: the shortest text that reads back as the same value.
template <class T> std::string general(T value) {
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(text.data(), result.ptr);
}

}  // namespace

void gps_location::start() {
  engine::location_service& location = rt().location();
  if (location.status() == engine::location_status::running) {
    const engine::location_fix fix = location.last_data();
    engine::wired(owner().get_component<local_map_data>(), "local_map_data").DataDownload(static_cast<double>(fix.latitude),
                                                          static_cast<double>(fix.longitude));
    return;
  }
  show(log, "Project Vantorel");
  start_routine(gps_loc());
}

engine::routine gps_location::gps_loc() {
  engine::location_service& location = rt().location();
  show(log, "Entered gps_loc");
  // Waits once for five seconds, then goes on whether or not the user has enabled the service.
  if (!location.is_enabled_by_user()) {
    show(log, "Waiting on user");
    co_await engine::wait_seconds{5.0};
  }
  show(log, "Input Location");
  location.start();
  maxWait = 30;
  // Each pass takes about a second off the 30, and the loop ends early once the service leaves the
  // initializing state, whether it runs or has failed.
  while (location.status() == engine::location_status::initializing && maxWait >= 1) {
    co_await engine::wait_seconds{1.0};
    maxWait = maxWait - 1;
  }
  if (maxWait < 1) {
    give_up("Timed out.");
    co_return;
  }
  if (location.status() == engine::location_status::failed) {
    give_up("Connection Failed");
    co_return;
  }
  show(gps_status, "Inovke Function");
  invoke_repeating(&gps_location::updating_gps_data, 0.6f, 0.15f);
}

void gps_location::give_up(const char* status) {
  show(gps_status, status);
  if (try_again != nullptr) try_again->set_active(true);
}

// Reloading the current scene makes start run again from the beginning.
void gps_location::try_again_pressed() { rt().load_scene(rt().current().build_index()); }

void gps_location::updating_gps_data() {
  engine::location_service& location = rt().location();
  // Only this round is skipped; the repetition stays set, so a later round can still pick up a
  // fix.
  if (location.status() != engine::location_status::running) {
    show(gps_status, "Location Service Not Running");
    return;
  }
  show(gps_status, "Running.");
  const engine::location_fix fix = location.last_data();
  show(latitude_value, general(fix.latitude));
  show(longitude_value, general(fix.longitude));
  show(altitude_value, general(fix.altitude));
  show(horizontal_accuracyValue, general(fix.horizontal_accuracy));
  show(timestamp_value, general(fix.timestamp));
  // Called again with every fix: DataDownload leaves a transfer of the same box alone, and while
  // it cannot store the map it stays in this scene and is simply asked again.
  engine::wired(owner().get_component<local_map_data>(), "local_map_data").DataDownload(static_cast<double>(fix.latitude),
                                                        static_cast<double>(fix.longitude));
}

}  // namespace vantorel::game
