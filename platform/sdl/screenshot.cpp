/*
 * Reads the back buffer of the current GL context and writes it as an opaque PNG, so it has to run
 * after drawing and before the swap, which leaves that buffer's content undefined.
 */
#include "platform/sdl/screenshot.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace vantorel::platform {

void write_screenshot(const std::filesystem::path& file, int width, int height) {
  const auto row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; PNG's top down.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  // Alpha is every fourth byte from index 3; blending may leave it below 255, which would make the
  // picture see-through.
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0)
    throw std::runtime_error("cannot write the screenshot " + file.string());
}

}  // namespace vantorel::platform
