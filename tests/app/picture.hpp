// A screenshot read back for a test, counts of the pixels that show a material's colour, and of the
// pixels two screenshots differ in.
#pragma once

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/colour.hpp"

namespace vantorel::test {

struct picture {
  int width = 0, height = 0;
  std::vector<std::array<unsigned char, 3>> pixels;  // rows from the top

  const std::array<unsigned char, 3>& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
};

inline picture load_png(const std::filesystem::path& file) {
  picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
  if (data == nullptr) throw std::runtime_error("cannot read " + file.string());
  for (int i = 0; i < p.width * p.height; ++i) p.pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
  stbi_image_free(data);
  return p;
}

// Whether a pixel shows the colour under the renderer's light (70 % to 100 % of it).
inline bool shows_colour(const std::array<unsigned char, 3>& px, const engine::colour& c) {
  const double want[3] = {c.r * 255.0, c.g * 255.0, c.b * 255.0};
  const double want_length = want[0] * want[0] + want[1] * want[1] + want[2] * want[2];
  const double f = std::clamp((px[0] * want[0] + px[1] * want[1] + px[2] * want[2]) / want_length, 0.7, 1.0);
  bool near = true;
  for (int k = 0; k < 3; ++k) near = near && std::abs(px[k] - f * want[k]) < 14.0;
  return near;
}

// Pixels that differ between two pictures of the same size in the box [x0, x1) × [y0, y1), given
// as fractions of the width and height from the top left.
inline int changed_between(const picture& a, const picture& b, double x0, double x1, double y0, double y1) {
  int n = 0;
  for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x)
      n += a.at(x, y) != b.at(x, y) ? 1 : 0;
  return n;
}

inline int count_colour(const picture& p, const engine::colour& c) {
  int n = 0;
  for (const auto& px : p.pixels) n += shows_colour(px, c) ? 1 : 0;
  return n;
}

}  // namespace vantorel::test
