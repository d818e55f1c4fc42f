/*
 * Loads the save file when the component starts and turns a failed read into a log line and a
 * panel for the player. Two checks run in order, first the file as a whole and then its stock
 * members, and a failure in either ends in warn.
 */
#include "game/save/save_file_check.hpp"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

void save_file_check::start() {
  const std::string path = save_file_path(rt());
  std::shared_ptr<const save_document> document;
  try {
    document = save_file_cache::load(path);
    // Valid JSON can also be an array or a bare number; throwing here sends that case to the same
    // handler as a parse error.
    if (!document->is_object()) throw std::runtime_error("it holds no account");
  } catch (const std::exception& e) {
    warn("The save file cannot be read: " + path + ": " + e.what(),
         "Your save file cannot be read, so nothing can be built, collected or saved.\n" + path +
             "\nThe game leaves it as it is: repair or move it, then start the game again.");
    // After a failed load the document is null, so the stock check must not run.
    return;
  }
  try {
    // The stock is read whole or not at all: one member that is no whole number stops all paying.
    for (const char* member : {"pawns", "food", "coal", "gears"}) read_int(*document, member);
  } catch (const std::exception& e) {
    warn("The stock in the save file cannot be read: " + path + ": " + e.what(),
         "Your stock in the save file cannot be read (" + std::string(e.what()) +
             "), so nothing can be paid for.\n" + path +
             "\nThe game leaves it as it is: repair that entry, then start the game again.");
  }
}

void save_file_check::warn(const std::string& line, const std::string& text) {
  rt().log().error(line);
  engine::wired(message, "save_file_check: message").text = text;
  engine::wired(panel, "save_file_check: panel").set_active(true);
}

}  // namespace vantorel::game
