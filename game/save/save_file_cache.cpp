#include "game/save/save_file_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "game/save/save_file.hpp"

namespace vantorel::game {

namespace {

// Closes the descriptor on every way out.
struct descriptor {
  int fd;
  ~descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void fail(const char* what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), std::string(what) + " the save file " + path);
}

// The whole file into `text`, reusing its buffer.
void read_whole(const std::string& path, std::string& text) {
  descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) fail("cannot open", path);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail("cannot stat", path);
  // The size is a hint only: the loop reads to the end whatever it finds there.
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(file.fd, text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("cannot read", path);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  text.resize(used);
}

// Turns `value`, in place, into what parsing its written text gives back; false when some part of
// it does not come back as itself (binary data, or a value that cannot be written at all).
bool make_as_parsed(save_document& value) {
  using type = save_document::value_t;
  switch (value.type()) {
    case type::object:
    case type::array:
      for (save_document& element : value)
        if (!make_as_parsed(element)) return false;
      return true;
    case type::number_integer: {
      // The reader takes every number without a sign as unsigned.
      const auto n = value.get<std::int64_t>();
      if (n >= 0) value = static_cast<std::uint64_t>(n);
      return true;
    }
    case type::number_float:
      // Written in a form that reads back as the same double, or not written at all.
      return std::isfinite(value.get<double>());
    case type::null:
    case type::boolean:
    case type::string:
    case type::number_unsigned:
      return true;
    case type::binary:
    case type::discarded:
      return false;
  }
  return false;
}

}  // namespace

void save_file_cache::remember_written(const std::string& path, std::string text, save_document document) {
  auto parsed = std::make_shared<save_document>(std::move(document));
  if (!make_as_parsed(*parsed)) {
    document_.reset();  // the next load parses
    return;
  }
  path_ = path;
  text_ = std::move(text);
  document_ = std::move(parsed);
}

std::shared_ptr<const save_document> save_file_cache::load(const std::string& path) {
  read_whole(path, scratch_);
  if (document_ && path == path_ && scratch_ == text_) return document_;
  auto parsed = std::make_shared<save_document>(save_document::parse(scratch_));
  ++parses_;
  path_ = path;
  text_.swap(scratch_);
  document_ = std::move(parsed);
  return document_;
}

save_document save_file_cache::to_change(std::shared_ptr<const save_document> loaded) {
  if (loaded == nullptr) throw std::invalid_argument("save file: no loaded document to change");
  if (loaded == document_ && loaded.use_count() == 2) {
    // Only this call and the cache hold it: the cache forgets it and the caller owns it.
    save_document own = std::move(*document_);
    document_.reset();
    return own;
  }
  return *loaded;
}

std::shared_ptr<const save_document> save_file_cache::load(const engine::runtime& rt) {
  return load(save_file_path(rt));
}

}  // namespace vantorel::game
