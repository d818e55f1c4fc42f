#include "game/save/file_replacement.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vantorel::game {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Closes the descriptor and removes the temporary file unless the replacement went through.
struct pending_file {
  std::string path;
  int fd = -1;
  bool done = false;

  ~pending_file() {
    if (fd >= 0) ::close(fd);
    if (!done) ::unlink(path.c_str());
  }
};

}  // namespace

std::string replacement_path(const std::string& path) { return path + ".writing"; }

void replace_file(const std::string& path, std::string_view text) {
  pending_file temp{replacement_path(path)};
  temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (temp.fd < 0) fail("cannot create " + temp.path);

  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(temp.fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write " + temp.path);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(temp.fd) != 0) fail("cannot flush " + temp.path);
  const int fd = temp.fd;
  temp.fd = -1;
  if (::close(fd) != 0) fail("cannot close " + temp.path);
  if (::rename(temp.path.c_str(), path.c_str()) != 0) fail("cannot replace " + path);
  temp.done = true;

  // Make the rename itself durable. The new content is in place by now, so a directory that cannot
  // be flushed is not a failed write.
  auto dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

}  // namespace vantorel::game
