/*
 * Works out where a map lies from its bounds element alone, and tests positions against the box
 * its stored name stands for. read derives the centre and then the name from it; holds turns that
 * name back into a box, so it needs a bundled_map that read has filled.
 */
#include "scenes/bundled_map.hpp"

#include <fstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "game/map/map_file_box.hpp"
#include "scenes/map_file_name.hpp"

namespace vantorel::scenes {

bundled_map bundled_map::read(const std::filesystem::path& file) {
  // The bounds come first in a reply: the head of the file is enough.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the bundled map " + file.string());
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A shorter file fills only part of the buffer; the unread zeros are cut off.
  head.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t start = head.find("<bounds");
  const std::size_t end = start == std::string::npos ? std::string::npos : head.find("/>", start);
  if (end == std::string::npos) throw std::runtime_error("the bundled map has no bounds: " + file.string());
  // The + 2 takes in the closing "/>", which makes the element a complete document, unlike the
  // head, which may break off anywhere.
  const std::string element = head.substr(start, end + 2 - start);
  pugi::xml_document doc;
  if (!doc.load_string(element.c_str())) throw std::runtime_error("unreadable bounds in " + file.string());
  const pugi::xml_node bounds = doc.child("bounds");
  // as_double gives 0 for a missing attribute, which would quietly shift the centre.
  for (const char* name : {"minlat", "minlon", "maxlat", "maxlon"})
    if (!bounds.attribute(name)) throw std::runtime_error(std::string("bounds without ") + name + " in " + file.string());
  bundled_map map;
  map.file = file;
  map.centre_latitude = (bounds.attribute("minlat").as_double() + bounds.attribute("maxlat").as_double()) / 2.0;
  map.centre_longitude = (bounds.attribute("minlon").as_double() + bounds.attribute("maxlon").as_double()) / 2.0;
  map.stored_name = map_file_name(map.centre_latitude, map.centre_longitude);
  return map;
}

bool bundled_map::holds(double latitude, double longitude, double margin) const {
  const auto box = game::map_file_box::from_name(stored_name);
  if (!box) throw std::logic_error("not a map file name: " + stored_name);
  // a and b are the upper edges of a box 0.01 wide: with a at 52.52 and a margin of 0.002,
  // latitudes between 52.512 and 52.518 pass.
  return box->a - 0.01 + margin < latitude && latitude < box->a - margin && box->b - 0.01 + margin < longitude &&
         longitude < box->b - margin;
}

}  // namespace vantorel::scenes
