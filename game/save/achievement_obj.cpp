/*
 * Writes an earned achievement and reads it back under the same two keys, so a key changed in one
 * method must change in the other too.
 */
#include "game/save/achievement_obj.hpp"

#include "game/save/save_members.hpp"

namespace vantorel::game {

save_document achievement_obj::to_document() const {
  save_document out = save_document::object();
  out["ach_name"] = ach_name;
  out["ach_date"] = date_time_value(ach_date);
  return out;
}

achievement_obj achievement_obj::from_document(const save_document& element) {
  achievement_obj record;
  record.ach_name = read_string(element, "ach_name");
  record.ach_date = read_date_time(element, "ach_date");
  return record;
}

}  // namespace vantorel::game
