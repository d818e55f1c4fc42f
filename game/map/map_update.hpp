// The map refresh: every 10 seconds it compares the fix with the boxes of the stored map files (read
// from their names) and, when no stored box holds the fix, has the map download on the same object
// fetch the box around it.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"

namespace vantorel::game {

class map_update : public engine::component {
public:
  // When true, the refresh never runs.
  bool gps_off = false;
  // Full paths of the map files found by the latest pass, in listing order.
  std::vector<std::string> resource_file;

  void start() override;

private:
  void UpdateMapData();
};

}  // namespace vantorel::game
