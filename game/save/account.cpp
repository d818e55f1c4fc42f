/*
 * Builds the save file's root object by setting its members one after another and letting each
 * building and achievement write its own element.
 */
#include "game/save/account.hpp"

namespace vantorel::game {

save_document account::to_document() const {
  save_document out = save_document::object();
  out["user_name"] = user_name;
  out["empire_name"] = empire_name;
  out["capital_name"] = capital_name;
  out["user_level"] = user_level;
  out["buildings"] = buildings;
  out["battles"] = battles;
  out["pawns"] = pawns;
  out["food"] = food;
  out["coal"] = coal;
  out["gears"] = gears;
  out["hacker"] = hacker;
  out["last_battle"] = last_battle;
  // Assigning an array first makes an account without buildings save [] here instead of null.
  auto& placed = out["building_obj"] = save_document::array();
  for (const auto& b : building_obj) placed.push_back(b.to_document());
  auto& earned = out["achievement_obj"] = save_document::array();
  for (const auto& a : achievement_obj) earned.push_back(a.to_document());
  return out;
}

}  // namespace vantorel::game
