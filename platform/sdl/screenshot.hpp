// Writes what the window's back buffer holds as a PNG file (stb_image_write).
#pragma once

#include <filesystem>

namespace vantorel::platform {

// Reads the current framebuffer of width × height pixels; throws when the file cannot be written.
void write_screenshot(const std::filesystem::path& file, int width, int height);

}  // namespace vantorel::platform
