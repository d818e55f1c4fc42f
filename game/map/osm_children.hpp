// Reads the elements inside an OpenStreetMap XML text's <osm> element, in document order, a slice
// of the text at a time: only one slice's document tree is held at once instead of the whole
// file's, which takes more than twice the file's size. Whatever the slices, the elements seen and
// the errors thrown are those of one parse of the whole text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <pugixml.hpp>

namespace vantorel::game {

// About this many bytes of the text are parsed at once.
inline constexpr std::size_t osm_slice_bytes = 256 * 1024;

// Calls `visit` with every element child of every top-level <osm> element, in document order,
// and the byte of the text it stands at (as the parser counts it: where its name begins).
// When the text cannot be read in slices (a slice does not parse on its own, or the text is not
// UTF-8), `restart` is called and the whole text is parsed in place and visited from the start.
// Throws std::runtime_error "not well-formed XML (<what> at byte <offset>)" when the whole text
// does not parse; `visit` may have been called before.
void read_osm_children(std::string text, const std::function<void()>& restart,
                       const std::function<void(const pugi::xml_node&, std::size_t byte)>& visit,
                       std::size_t slice_bytes = osm_slice_bytes);

}  // namespace vantorel::game
