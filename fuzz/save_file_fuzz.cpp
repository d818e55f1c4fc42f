// The save-file reader on any text: text to document, document to building and achievement
// records and back, and the document written (indented and compact) reads back as the same
// document.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "game/save/achievement_obj.hpp"
#include "game/save/building_obj.hpp"
#include "game/save/json_text.hpp"
#include "game/save/save_document.hpp"

namespace {

using namespace vantorel::game;

// Every record read from an element converts back to an element that reads as the same record.
void check_buildings(const save_document& document) {
  // A document without this list, or with another kind of value under the name, has no records to
  // convert.
  if (!document.contains("building_obj") || !document["building_obj"].is_array()) return;
  for (const save_document& element : document["building_obj"]) {
    building_obj record;
    try {
      record = building_obj::from_document(element);
    } catch (const std::exception&) {
      // A refused element skips only itself, so the elements after it are still checked.
      continue;
    }
    FUZZ_CHECK(std::isfinite(record.latitude) && std::isfinite(record.longitude));
    // The record goes through written text, not just through a document, so the writer and the
    // parser are tested too. This stands outside the try block: a record once accepted must not be
    // refused on the way back.
    const building_obj again = building_obj::from_document(save_document::parse(indented_text(record.to_document())));
    FUZZ_CHECK(again.building_type == record.building_type);
    // Exact equality asks that the written digits restore the same value. It relies on the finite
    // check above, since a NaN never equals itself.
    FUZZ_CHECK(again.latitude == record.latitude && again.longitude == record.longitude);
    FUZZ_CHECK(again.storage == record.storage);
    FUZZ_CHECK(again.date == record.date && again.date.utc_offset == record.date.utc_offset);
  }
}

void check_achievements(const save_document& document) {
  if (!document.contains("achievement_obj") || !document["achievement_obj"].is_array()) return;
  for (const save_document& element : document["achievement_obj"]) {
    achievement_obj record;
    try {
      record = achievement_obj::from_document(element);
    } catch (const std::exception&) {
      continue;
    }
    // Compact text here and indented text for buildings, so records pass through both writers.
    const achievement_obj again = achievement_obj::from_document(save_document::parse(compact_text(record.to_document())));
    FUZZ_CHECK(again.ach_name == record.ach_name);
    FUZZ_CHECK(again.ach_date == record.ach_date && again.ach_date.utc_offset == record.ach_date.utc_offset);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  save_document document;
  try {
    document = save_document::parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception&) {
    return 0;
  }
  // The record checks look lists up by name, which needs an object at the top.
  if (!document.is_object()) return 0;
  check_buildings(document);
  check_achievements(document);
  const std::string indented = indented_text(document);
  FUZZ_CHECK(save_document::parse(indented) == document);
  // Comparing the text as well catches a writer whose output changes on a second pass though the
  // documents compare equal.
  FUZZ_CHECK(indented_text(save_document::parse(indented)) == indented);
  FUZZ_CHECK(save_document::parse(compact_text(document)) == document);
  return 0;
}
