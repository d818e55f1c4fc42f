/*
 * Finds and reads test data under the source tree, and makes scratch directories that are deleted
 * when their owner goes out of scope.
 */
#include "tests/support/paths.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vantorel::test {

std::filesystem::path source_dir() { return VANTOREL_SOURCE_DIR; }

std::filesystem::path data_file(const std::string& name) { return source_dir() / "tests" / "data" / name; }

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

scratch_dir::scratch_dir(const std::string& hint) {
  std::random_device seed;
  std::mt19937_64 gen(seed());
  // create_directory returns false when the directory already exists, so another number is drawn;
  // other errors throw.
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() / (hint + "-" + std::to_string(gen() % 1000000000ULL));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

scratch_dir::~scratch_dir() {
  // Given an error code, remove_all reports failure there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vantorel::test
