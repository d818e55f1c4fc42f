// A building's production timer: one unit of its resource at the end of each period, up to its
// capacity, shown on two labels above the building and written to its save-file element's
// "storage" whenever the count changes (every building's changed count of a frame goes into one
// save-file update at the end of that frame). A restored building first catches up on the time it
// was away (elapsed_time, set when it is restored).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class resource_generation : public engine::component {
public:
  std::int32_t max_resource = 0;       // the count grows only while it is at most this
  std::int32_t current_resource = 0;   // units held now
  std::int32_t last_resource = 1000000000;  // the count at the last production step
  std::int32_t building_id = -1;       // element of "building_obj"; -1 for a template, which never writes
  std::string resource_type;           // "pawn", "food", "coal" or "gears"
  double max_time = 0.0;               // seconds per period
  double current_time = 0.0;           // seconds left in the running period; <= 0 once it has ended
  double elapsed_time = 0.0;           // seconds the building was away, set when it is restored
  engine::text_label* timer = nullptr;      // the time left, "hh:mm:ss"; required
  engine::text_label* resources = nullptr;  // the count, "[n]"; required

  resource_generation() = default;
  resource_generation(const resource_generation&) = default;  // a copy waits for no write
  resource_generation& operator=(const resource_generation&) = default;
  ~resource_generation() override;

  // A copy of a building starts with the template's label references; this points them at the
  // copy's own labels instead.
  void copied(const engine::copy_map& map) override;
  void start() override;
  // Production; a changed count is written at the end of the frame (write_pending).
  void update() override;

  // Writes every count waiting since the last write in one save-file update per save file. A
  // building whose element cannot be set (not appended yet) keeps its last_resource, so it asks
  // again next frame, while the others are written; the failure is then thrown. A file that cannot
  // be loaded or stored writes nothing and every building asks again.
  static void write_pending();
  // Buildings waiting for their count to be written.
  static std::size_t pending_count() { return pending_.size(); }

  // Waits until elapsed_time is set, then turns the time away into at most max_resource - 1 units.
  engine::routine catch_up();

private:
  // A value that a copy does not take over: it starts from its default again.
  template <class T, T initial> struct not_copied {
    T value = initial;
    not_copied() = default;
    not_copied(const not_copied&) {}
    not_copied& operator=(const not_copied&) { return *this; }
  };

  struct pending_write {
    resource_generation* building;
    std::int32_t count;
  };

  void ask_for_write();

  // Changed counts of the frame, gathered here and written at the frame's end.
  static inline std::vector<pending_write> pending_;
  not_copied<bool, false> waiting_;
  // What the labels show, so an unchanged text is not formatted again.
  not_copied<engine::text_label*, nullptr> count_label_;
  not_copied<std::int32_t, 0> shown_count_;
  not_copied<engine::text_label*, nullptr> time_label_;
  not_copied<long long, 0> shown_seconds_;
};

}  // namespace vantorel::game
