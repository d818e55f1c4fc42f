// Paths and scratch directories shared by the tests.
#pragma once

#include <filesystem>
#include <string>

namespace vantorel::test {

// The repository root; tests/data/ lies under it.
std::filesystem::path source_dir();

// A file of tests/data/.
std::filesystem::path data_file(const std::string& name);

// The whole text of a file; throws when it cannot be read.
std::string read_text(const std::filesystem::path& path);

// A fresh directory under the system's temp directory, removed with its contents at the end of scope.
class scratch_dir {
public:
  explicit scratch_dir(const std::string& hint = "vantorel");
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

}  // namespace vantorel::test
