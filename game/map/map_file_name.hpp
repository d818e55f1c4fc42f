// The box of about 0.01 by 0.01 degrees that is fetched around a position, the name its map file is
// stored under ("key." + north + ",," + east + ".txt", each edge written as "00.000") and the
// numbers of its request (west,south,east,north in their shortest decimal form).
#pragma once

#include <string>
#include <string_view>

namespace vantorel::game {

struct map_box {
  double west = 0.0;
  double south = 0.0;
  double east = 0.0;
  double north = 0.0;

  // Each edge is the position ± 0.005 rounded to three decimals, halves to the even neighbour.
  static map_box around(double latitude, double longitude);

  std::string file_name() const;
  // "west,south,east,north", the order of the API's bbox.
  std::string bbox() const;
};

std::string map_file_name(double latitude, double longitude);

// Whether `name` has the exact form of a map file's name, as the game writes them.
bool is_map_file_name(std::string_view name);

}  // namespace vantorel::game
