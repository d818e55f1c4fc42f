// Counts the writes of a data directory's save file while a test runs: each write renames a
// finished file over "user_data.json", so the rename events tell them apart from reads.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vantorel::test {

class save_file_writes {
public:
  explicit save_file_writes(const std::filesystem::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO) < 0)
      throw std::runtime_error("cannot watch " + dir.string());
  }
  ~save_file_writes() { ::close(fd_); }
  save_file_writes(const save_file_writes&) = delete;
  save_file_writes& operator=(const save_file_writes&) = delete;

  // Writes since the last call.
  int count() {
    int writes = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (const char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && std::string(event->name) == "user_data.json") ++writes;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return writes;
  }

private:
  int fd_;
};

}  // namespace vantorel::test
