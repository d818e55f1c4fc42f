// What the engine tests record: a list of "<object>.<event>" lines, and a component that writes one
// for each lifecycle call it gets.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace vantorel::test {

using journal = std::vector<std::string>;

// Writes "<object>.awake", ".start", ".update" and ".late_update" into a journal.
struct recorder : engine::component {
  journal* out = nullptr;
  recorder() = default;
  // For objects made in a live scene, whose early call comes inside add_component.
  explicit recorder(journal* j) : out(j) {}
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void late_update() override { note("late_update"); }
  void note(const std::string& what) const {
    if (out) out->push_back(owner().name() + "." + what);
  }
};

// The entries of `all` that end in `suffix`, in order.
inline journal only(const journal& all, const std::string& suffix) {
  journal picked;
  for (const auto& line : all)
    if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      picked.push_back(line);
  return picked;
}

}  // namespace vantorel::test
