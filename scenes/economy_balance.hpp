// The balance of the game's economy: what each building type costs, what it makes and how fast,
// the player's collection range and the space a building needs. The table in game_world.cpp says
// the same in words, with the path a new player takes through the ten levels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/colour.hpp"

namespace vantorel::scenes::balance {

struct building_type {
  std::string_view name;      // the template's name, stored in the save file as building_type
  std::string_view title;     // as the building menu names it
  std::string_view resource;  // "pawn", "food", "coal" or "gears"
  std::int32_t pawns, food, coal, gears;  // what placing one costs
  double period;              // seconds per unit made
  std::int32_t capacity;      // the count grows while at most this, so it stops one above
  engine::colour look;        // the building's own colour
};

// In the order the building menu's pages come, which is the order the level goals ask for them.
inline constexpr std::array<building_type, 5> buildings{{
    {"city", "City", "pawn", 50, 100, 300, 5, 40.0, 15, {0.86f, 0.30f, 0.26f, 1.0f}},
    {"farm", "Farm", "food", 20, 30, 100, 0, 30.0, 20, {0.36f, 0.72f, 0.24f, 1.0f}},
    {"mine", "Mine", "coal", 30, 60, 50, 2, 20.0, 30, {0.42f, 0.42f, 0.48f, 1.0f}},
    {"factory", "Factory", "gears", 30, 80, 200, 5, 90.0, 8, {0.90f, 0.66f, 0.16f, 1.0f}},
    {"windmill", "Windmill", "food", 40, 100, 200, 10, 15.0, 30, {0.92f, 0.92f, 0.86f, 1.0f}},
}};

// A resource as the panels name it: "Pawns", "Food", "Coal", "Gears".
constexpr std::string_view resource_title(std::string_view resource) {
  if (resource == "pawn") return "Pawns";
  if (resource == "food") return "Food";
  if (resource == "coal") return "Coal";
  return "Gears";
}

// The player gathers from every building whose collider the sphere of this radius touches.
inline constexpr float collection_radius = 20.0f;
// A building's collider; the player collects from it within collection_radius + building_radius.
inline constexpr float building_radius = 5.0f;
// Free space a new building needs around the player: no collider within it.
inline constexpr float placing_radius = 50.0f;
// Seconds between collection passes.
inline constexpr float collection_period = 2.0f;

}  // namespace vantorel::scenes::balance
