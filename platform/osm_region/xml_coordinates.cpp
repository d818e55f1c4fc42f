/*
 * Feeds the text of an XML file, unpacked where needed, through an expat parser just to look at
 * its coordinate attributes. The parser carries a coordinate_check as user data; the start-element
 * handler records the first bad value there and stops the parse. The error is raised only after
 * parsing has ended, and malformed text ends the check without one.
 */
#include "platform/osm_region/xml_coordinates.hpp"

#include <fcntl.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <expat.h>
#include <fmt/format.h>
#include <osmium/io/compression.hpp>

#include "engine/decimal_number.hpp"

namespace vantorel::platform {

namespace {

// The attributes libosmium reads as coordinates (nodes, way members, bounds, changesets), and their range.
double coordinate_limit(const char* name) {
  static const char* const latitudes[] = {"lat", "minlat", "maxlat", "min_lat", "max_lat"};
  static const char* const longitudes[] = {"lon", "minlon", "maxlon", "min_lon", "max_lon"};
  for (const char* l : latitudes)
    if (!std::strcmp(name, l)) return 90.0;
  for (const char* l : longitudes)
    if (!std::strcmp(name, l)) return 180.0;
  // Zero marks an attribute that is not a coordinate, which start_element passes over.
  return 0.0;
}

struct coordinate_check {
  XML_Parser parser = nullptr;
  // The first bad coordinate, once found: where and what it is, its text, and the range it must lie in.
  std::string what, text;
  double limit = 0.0;
};

void XMLCALL start_element(void* data, const XML_Char* element, const XML_Char** attributes) {
  auto& check = *static_cast<coordinate_check*>(data);
  // Expat gives names and values in turn, ended by a null pointer, hence the step of two.
  for (; *attributes; attributes += 2) {
    const double limit = coordinate_limit(attributes[0]);
    // The range depends on the name: 95 is refused as a lat and accepted as a lon.
    if (limit == 0.0 || engine::read_decimal(attributes[1], -limit, limit)) continue;
    // Copied into strings because expat's attribute text is valid only during this call.
    check.what = fmt::format("line {}: {} {}", XML_GetCurrentLineNumber(check.parser), element, attributes[0]);
    check.text = attributes[1];
    check.limit = limit;
    XML_StopParser(check.parser, XML_FALSE);
    return;
  }
}

// Entities are refused, as libosmium refuses them (and so no entity can grow the text without end).
void XMLCALL entity_declaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                                const XML_Char*, const XML_Char*) {
  // Leaves `what` empty, so the check ends without an error of its own.
  XML_StopParser(static_cast<coordinate_check*>(data)->parser, XML_FALSE);
}

std::unique_ptr<osmium::io::Decompressor> open_text(const osmium::io::File& file) {
  auto& factory = osmium::io::CompressionFactory::instance();
  if (file.buffer()) return factory.create_decompressor(file.compression(), file.buffer(), file.buffer_size());
  const int fd = ::open(file.filename().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open it");
  return factory.create_decompressor(file.compression(), fd);
}

}  // namespace

void check_xml_coordinates(const osmium::io::File& file) {
  const std::unique_ptr<osmium::io::Decompressor> text = open_text(file);
  coordinate_check check;
  // Owned here so that the parser is freed even when reading the text throws.
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  check.parser = parser.get();
  XML_SetUserData(check.parser, &check);
  XML_SetStartElementHandler(check.parser, start_element);
  XML_SetEntityDeclHandler(check.parser, entity_declaration);
  for (;;) {
    const std::string chunk = text->read();
    const bool last = chunk.empty();
    // An empty chunk means the end of the text. It is still passed on, as the final call that lets
    // expat finish. A handler that stopped the parser also ends the loop, since XML_Parse then
    // reports an error.
    if (XML_Parse(check.parser, chunk.data(), static_cast<int>(chunk.size()), last) != XML_STATUS_OK || last) break;
  }
  text->close();
  // The text already failed read_decimal with this same range; asking again, now with the place as
  // a label, produces the message.
  if (!check.what.empty()) engine::require_decimal(check.text, -check.limit, check.limit, check.what);
}

}  // namespace vantorel::platform
