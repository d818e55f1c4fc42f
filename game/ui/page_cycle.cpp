/*
 * Moves between neighbouring pages and keeps the caller's number in step with the page shown. A
 * page is looked up and checked before it is touched.
 */
#include "game/ui/page_cycle.hpp"

#include <stdexcept>
#include <string>

namespace vantorel::game {

namespace {

engine::scene_object& page(const std::vector<engine::scene_object*>& pages, int number, std::string_view who) {
  // The sign is tested first, because a negative number cast to size_t would become a huge index.
  if (number < 0 || static_cast<std::size_t>(number) >= pages.size() || pages[static_cast<std::size_t>(number)] == nullptr)
    throw std::logic_error(std::string(who) + ": page " + std::to_string(number) + " is not wired");
  return *pages[static_cast<std::size_t>(number)];
}

}  // namespace

void turn_page(const std::vector<engine::scene_object*>& pages, int from, int to, std::string_view who) {
  engine::scene_object& old_page = page(pages, from, who);
  engine::scene_object& new_page = page(pages, to, who);
  old_page.set_active(false);
  new_page.set_active(true);
}

void page_left(const std::vector<engine::scene_object*>& pages, int& number, std::string_view who) {
  if (number < 1) return;
  turn_page(pages, number, number - 1, who);
  // Changed after the turn, so when turn_page throws, the number still names the page on show.
  --number;
}

void page_right(const std::vector<engine::scene_object*>& pages, int& number, int last, std::string_view who) {
  if (number >= last) return;
  turn_page(pages, number, number + 1, who);
  ++number;
}

}  // namespace vantorel::game
