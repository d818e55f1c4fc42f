// The box a map file covers, read from its name "key.<north>,,<east>.txt": north edge a and east
// edge b, in degrees; the box runs 0.01 degrees south and west of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorel::game {

struct map_file_box {
  double a = 0.0;  // north edge, degrees
  double b = 0.0;  // east edge, degrees

  // Only the file's own name is read, never the directories above it. a lies between the end of the
  // first "key." and the start of the last ",,"; b between the end of the first ",," and the start
  // of the last ".txt". Empty when the name does not hold the two numbers there.
  static std::optional<map_file_box> from_path(const std::filesystem::path& path);
  static std::optional<map_file_box> from_name(std::string_view name);
};

}  // namespace vantorel::game
