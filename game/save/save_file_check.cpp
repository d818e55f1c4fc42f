#include "game/save/save_file_check.hpp"

#include <exception>
#include <string>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"

namespace vantorel::game {

void save_file_check::start() {
  const std::string path = save_file_path(rt());
  std::string problem;
  try {
    if (!save_file_cache::load(path)->is_object()) problem = "it holds no account";
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (problem.empty()) return;

  rt().log().error("The save file cannot be read: " + path + ": " + problem);
  engine::wired(message, "save_file_check: message").text =
      "Your save file cannot be read, so nothing can be built, collected or saved.\n" + path +
      "\nThe game leaves it as it is: repair or move it, then start the game again.";
  engine::wired(panel, "save_file_check: panel").set_active(true);
}

}  // namespace vantorel::game
