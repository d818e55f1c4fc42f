/*
 * Maps a placed building to its JSON element and back under the same five keys; reading fills a
 * local record, so a throwing read yields none.
 */
#include "game/save/building_obj.hpp"

#include "game/save/save_members.hpp"

namespace vantorel::game {

save_document building_obj::to_document() const {
  save_document out = save_document::object();
  out["building_type"] = building_type;
  // A plain float would widen to double, and 0.1f would be saved as 0.10000000149011612.
  out["latitude"] = float_value(latitude);
  out["longitude"] = float_value(longitude);
  out["storage"] = storage;
  out["date"] = date_time_value(date);
  return out;
}

building_obj building_obj::from_document(const save_document& element) {
  building_obj record;
  record.building_type = read_string(element, "building_type");
  record.latitude = read_float(element, "latitude");
  record.longitude = read_float(element, "longitude");
  record.storage = read_int(element, "storage");
  record.date = read_date_time(element, "date");
  return record;
}

}  // namespace vantorel::game
