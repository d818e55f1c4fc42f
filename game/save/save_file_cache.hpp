// The one place the save file is loaded from. Each load reads the file's whole text at that moment;
// it is parsed again only when that text differs byte for byte from the text parsed last, so a load
// always gives exactly what parsing the file now would give, whoever wrote it. A step that only
// reads keeps the shared parse; a step that changes members takes it over (to_change).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "game/save/save_document.hpp"

namespace vantorel::engine {
class runtime;
}

namespace vantorel::game {

class save_file_cache {
public:
  save_file_cache() = delete;

  // The file at `path` as it is now, parsed. Throws when it cannot be read or parsed; a failed load
  // leaves the last good parse in place for the next call to compare against.
  static std::shared_ptr<const save_document> load(const std::string& path);
  static std::shared_ptr<const save_document> load(const engine::runtime& rt);

  // `loaded` (a load's result, handed over) as a document of the caller's own to change. When
  // nobody else holds that parse any more, it is handed over whole instead of copied, and the
  // cache lets go of it: storing the changed document gives the cache its parse again, and a step
  // that stops before it stores leaves the next load to parse the file.
  static save_document to_change(std::shared_ptr<const save_document> loaded);

  // Takes `text`, just written to `path` from `document` (store_save_file), as the file's parse, so
  // the next load of the unchanged file need not parse it. What is kept is exactly what parsing
  // `text` would give (a whole number that is not negative reads back as an unsigned one); a
  // document holding a value that does not read back as itself is not kept, and the next load parses.
  static void remember_written(const std::string& path, std::string text, save_document document);

  // How many loads had to parse (for tests and the benchmark).
  static std::size_t parse_count() { return parses_; }

private:
  // The main thread is the only reader, so one remembered file is enough.
  static inline std::string path_;
  static inline std::string text_;
  static inline std::string scratch_;
  static inline std::shared_ptr<save_document> document_;  // the parse of text_, or none
  static inline std::size_t parses_ = 0;
};

}  // namespace vantorel::game
