// The map that ships with the game for offline play: an OpenStreetMap API reply under assets/,
// its box's centre (where the player starts) and the name it is stored under in the data
// directory, so that the map reader finds it for a fix at that centre.
#pragma once

#include <filesystem>
#include <string>

namespace vantorel::scenes {

struct bundled_map {
  std::filesystem::path file;
  double centre_latitude = 0.0;
  double centre_longitude = 0.0;
  std::string stored_name;

  // Reads the bounds of the map file; throws when it has none.
  static bundled_map read(const std::filesystem::path& file);
  // Whether a position lies inside the stored box, `margin` degrees from its edges.
  bool holds(double latitude, double longitude, double margin) const;
};

}  // namespace vantorel::scenes
