// Reads the coordinates of an OpenStreetMap XML file ahead of libosmium, whose own coordinate reader
// runs into undefined behaviour on a large exponent ("1e30"): every latitude and longitude attribute
// must be a plain decimal in range, or the file is refused naming the element and its line.
#pragma once

#include <osmium/io/file.hpp>

namespace vantorel::platform {

// Throws std::invalid_argument ("line 3: node lat must be a decimal number such as -33.865 from -90 to
// 90, not \"1e30\"") at the first bad coordinate of an XML `file` (plain or compressed, on disk or in
// memory). Text that is no well-formed XML is left for libosmium to refuse in its own words.
void check_xml_coordinates(const osmium::io::File& file);

}  // namespace vantorel::platform
