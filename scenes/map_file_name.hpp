// The name under which the map of the box around a position is stored: "key." + north + ",," +
// east + ".txt", each edge rounded to three decimals (halves to even) and written as "00.000".
#pragma once

#include <string>

namespace vantorel::scenes {

std::string map_file_name(double latitude, double longitude);

}  // namespace vantorel::scenes
