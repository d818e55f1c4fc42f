// Where the program finds its assets (sounds, the bundled map) when --assets is not given: beside
// an installed program, in the share folder of its prefix; else in the source tree it was built from.
#pragma once

#include <filesystem>

namespace vantorel::app {

// `program` is the running program's own file. The installed folder wins when it holds the
// bundled maps.
std::filesystem::path default_assets_dir(const std::filesystem::path& program);

// The running program's own file, from /proc/self/exe; empty when the system does not say.
std::filesystem::path running_program();

}  // namespace vantorel::app
