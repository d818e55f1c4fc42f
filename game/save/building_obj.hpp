// One placed building as the save file keeps it: an element of the account's "building_obj" array.
#pragma once

#include <cstdint>
#include <string>

#include "engine/local_clock.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

struct building_obj {
  std::string building_type;          // name of the template that was placed ("farm", "mine", ...)
  float latitude = 0.0f;              // degrees
  float longitude = 0.0f;             // degrees
  std::int32_t storage = 0;           // units held at the last write
  engine::local_date_time date;       // start of the running production period

  // The element's JSON object: members in the order above, latitude and longitude in their shortest
  // single-precision form, the date as ISO 8601 text with the UTC offset.
  save_document to_document() const;
  // Reads every member; throws when one is absent or of another JSON type.
  static building_obj from_document(const save_document& element);
};

}  // namespace vantorel::game
