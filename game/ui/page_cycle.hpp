// Paging through a panel's pages: one page shown at a time, its number kept by the caller.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene_object.hpp"

namespace vantorel::game {

// Hides page `from` and shows page `to` of `pages`; throws, changing nothing, when either is not
// a wired page.
void turn_page(const std::vector<engine::scene_object*>& pages, int from, int to, std::string_view who);

// One page back from `number` (and `number` with it), unless it is page 0 already.
void page_left(const std::vector<engine::scene_object*>& pages, int& number, std::string_view who);
// One page on from `number` (and `number` with it), unless it is `last` already or beyond.
void page_right(const std::vector<engine::scene_object*>& pages, int& number, int last, std::string_view who);

}  // namespace vantorel::game
