#include "game/map/osm_children.hpp"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace vantorel::game {

namespace {

using visitor = std::function<void(const pugi::xml_node&, std::size_t byte)>;

// `shift` is the byte of the text that the parsed buffer's first byte stands for.
void visit_children(const pugi::xml_document& document, std::ptrdiff_t shift, const visitor& visit) {
  for (pugi::xml_node root = document.first_child(); root; root = root.next_sibling()) {
    if (root.type() != pugi::node_element || std::strcmp(root.name(), "osm") != 0) continue;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) visit(child, static_cast<std::size_t>(shift + child.offset_debug()));
  }
}

// The first '<' at or after `from` that opens a <node>, <way> or <relation>, the elements an
// OpenStreetMap file holds directly inside <osm> by the thousand; the text's size when there is none.
std::size_t next_cut(const std::string& text, std::size_t from) {
  static constexpr std::string_view names[] = {"node", "way", "relation"};
  for (std::size_t p = text.find('<', from); p != std::string::npos; p = text.find('<', p + 1)) {
    const std::string_view rest = std::string_view(text).substr(p + 1);
    for (const std::string_view name : names) {
      if (!rest.starts_with(name) || rest.size() == name.size()) continue;
      const char next = rest[name.size()];
      if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '/' || next == '>') return p;
    }
  }
  return text.size();
}

// Cuts the text before such start tags about `slice_bytes` apart and parses each slice as the content
// of an <osm> element: the first slice with the document's own head and a closing tag added, the
// last with an opening tag added, the others with both. Each slice is then parsed in the state the
// whole parse is in at that point, provided the cut lies between two children of <osm>. A cut
// anywhere else (inside a comment, deeper in the tree, inside an attribute) leaves some slice
// unbalanced, so it does not parse, and false is returned.
bool read_in_slices(const std::string& text, std::size_t slice_bytes, const visitor& visit) {
  static constexpr char open[] = "<osm>";
  static constexpr char close[] = "</osm>";
  pugi::xml_document document;
  std::string slice;
  slice.reserve(slice_bytes + 4096);
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = next_cut(text, begin + slice_bytes);
    const bool first = begin == 0, last = end == text.size();
    slice.clear();
    if (!first) slice += open;
    slice.append(text, begin, end - begin);
    if (!last) slice += close;
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        slice.data(), slice.size(), pugi::parse_default, first ? pugi::encoding_auto : pugi::encoding_utf8);
    // A text in another encoding is converted by the parser as a whole.
    if (!parsed || (first && parsed.encoding != pugi::encoding_utf8)) return false;
    const std::size_t added = first ? 0 : sizeof open - 1;
    visit_children(document, static_cast<std::ptrdiff_t>(begin) - static_cast<std::ptrdiff_t>(added), visit);
    begin = end;
  }
  return true;
}

}  // namespace

void read_osm_children(std::string text, const std::function<void()>& restart,
                       const visitor& visit, std::size_t slice_bytes) {
  if (text.size() > slice_bytes && read_in_slices(text, slice_bytes, visit)) return;
  restart();
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(text.data(), text.size());
  if (!parsed) {
    throw std::runtime_error(std::string("not well-formed XML (") + parsed.description() + " at byte " +
                             std::to_string(parsed.offset) + ")");
  }
  visit_children(document, 0, visit);
}

}  // namespace vantorel::game
