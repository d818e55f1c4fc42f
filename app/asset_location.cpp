/*
 * Chooses the asset folder by probing the disk, and gets the executable's path from Linux, with an
 * empty path standing for failure in both functions.
 */
#include "app/asset_location.hpp"

#include <system_error>

namespace vantorel::app {

std::filesystem::path default_assets_dir(const std::filesystem::path& program) {
  namespace fs = std::filesystem;
  std::error_code failed;
  if (!program.empty()) {
    // VANTOREL_INSTALLED_ASSETS is the share folder relative to the installed program's folder.
    const fs::path installed = program.parent_path() / VANTOREL_INSTALLED_ASSETS;
    // With an error_code, a failed lookup returns false instead of throwing, so the source tree is
    // used.
    if (fs::is_directory(installed / "maps", failed)) return fs::weakly_canonical(installed, failed);
  }
  return VANTOREL_SOURCE_ASSETS;
}

std::filesystem::path running_program() {
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::filesystem::path() : self;
}

}  // namespace vantorel::app
