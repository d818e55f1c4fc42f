/*
 * Reads an OpenStreetMap extract through libosmium into flat tables and answers box queries with
 * OSM XML. Reading checks the input, lets the builder fill the tables in one pass, then runs
 * index, which sorts objects by id, settles the extent and builds a grid of nodes and a list of
 * ways per node. map_xml needs those indexes: it finds nodes through the grid, adds the ways that
 * use them and those ways' other nodes, and writes the result. Records refer to tags, refs and
 * strings by 32-bit positions in shared tables.
 */
#include "platform/osm_region/osm_region.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <osmium/handler.hpp>
#include <osmium/io/any_compression.hpp>
#include <osmium/io/pbf_input.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/timestamp.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>

#include "platform/osm_region/object_tags.hpp"
#include "platform/osm_region/pbf_blocks.hpp"
#include "platform/osm_region/xml_coordinates.hpp"

namespace vantorel::platform {

namespace {

// Coordinates are kept as whole ten-millionths of a degree, the unit of libosmium's x() and y().
constexpr double units_per_degree = 1e7;
// Grid cells are 0.005 degrees square, so a 0.01-degree box touches at most nine of them.
constexpr std::int64_t cell_units = 50000;
// Counted after the nodes of the chosen ways have been added, so it can be passed by a box that
// holds fewer nodes itself.
constexpr std::size_t node_limit = 50000;
// In square degrees: a box of 0.5 by 0.5 still passes.
constexpr double area_limit = 0.25;

// Adding 90 degrees (180 for columns) keeps the dividend from going negative, where division would
// round towards zero and make the cells at zero twice as wide. Latitude 0.007 is 70000 units and
// falls in row 18001.
std::uint64_t cell_row(std::int64_t y) { return static_cast<std::uint64_t>((y + 900000000) / cell_units); }
std::uint64_t cell_col(std::int64_t x) { return static_cast<std::uint64_t>((x + 1800000000) / cell_units); }
// With the row in the high half, sorted keys run west to east within a row, so a span of columns
// is one contiguous range.
std::uint64_t cell_key(std::uint64_t row, std::uint64_t col) { return row << 32 | col; }

// Rounds, because a decimal degree times 1e7 may land just below the whole number it stands for.
std::int64_t to_units(double degrees) { return static_cast<std::int64_t>(std::llround(degrees * units_per_degree)); }

// The reply is written with plain appends: a box's reply runs to megabytes, written while the
// player waits.
template <class T> void append_number(std::string& out, T value) {
  // The longest 64-bit integer takes 20 characters, so to_chars does not run out of room.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Writes seven decimals without floating point. The sign goes out separately because the whole
// part of a value such as -1234567 is 0 and would lose it; the result is -0.1234567. Widening to
// 64 bits first lets the lowest 32-bit value be negated.
void append_degrees(std::string& out, std::int32_t units) {
  std::int64_t a = units;
  if (a < 0) {
    out += '-';
    a = -a;
  }
  append_number(out, a / 10000000);
  char fraction[8] = {'.'};
  // Filling from the right keeps the leading zeros: a rest of 42 becomes .0000042.
  for (int i = 7, rest = static_cast<int>(a % 10000000); i >= 1; --i, rest /= 10) fraction[i] = static_cast<char>('0' + rest % 10);
  out.append(fraction, sizeof fraction);
}

// The length of the UTF-8 sequence at text[at] when it is a whole one of a character XML 1.0 takes
// (no overlong form, no surrogate, not U+FFFE or U+FFFF); 0 otherwise. A PBF file's strings are
// bytes as they come, and the reply must be XML a reader takes back.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  // Past the end this reads 0, which is no continuation byte, so a sequence cut short fails
  // without a length test of its own.
  const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  const auto follows = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) { return byte(i) >= low && byte(i) <= high; };
  const unsigned lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
  if (lead == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
  // Must stand before the general E1 to EF case, which would accept these two.
  if (lead == 0xEF && byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF)) return 0;
  if (lead >= 0xE1 && lead <= 0xEF) return follows(1) && follows(2) ? 3 : 0;
  if (lead == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
  if (lead == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
  // ASCII, stray continuation bytes, and the leads C0, C1 and F5 upwards end here.
  return 0;
}

// Copies unchanged text in whole runs: for a<b it appends a, then the entity, then b after the
// loop.
void append_escaped(std::string& out, std::string_view text) {
  std::size_t plain = 0;  // start of the run of characters that stand as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // A whole UTF-8 character stands as it is; a byte that begins none becomes the replacement character.
      if (const std::size_t length = utf8_length(text, i); length > 0) {
        // The loop's own increment steps over the last byte of the character.
        i += length - 1;
        continue;
      }
      out.append(text.substr(plain, i - plain));
      out += "\xEF\xBF\xBD";
      // Only this byte is given up; the next is judged afresh, so E2 82 followed by x gives two
      // replacement characters and x.
      plain = i + 1;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') continue;
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    // Line breaks and tabs become character references because an XML reader turns bare ones in an
    // attribute value into spaces.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default: break;  // other control characters cannot stand in XML 1.0 at all
    }
  }
  out.append(text.substr(plain));
}

}  // namespace

// Collects what libosmium reads into the region's flat tables.
class osm_region::builder : public osmium::handler::Handler {
public:
  // Offset 0 is taken by an empty string, so kept strings start at offset 1.
  explicit builder(osm_region& r) : region_(r) { region_.text_.push_back('\0'); }

  void node(const osmium::Node& n) {
    // A node skipped here may still be named by ways; index and map_xml pass over ids that
    // node_index does not find.
    if (!n.visible() || !n.location().valid()) return;
    node_record record;
    fill(record, n);
    record.x = n.location().x();
    record.y = n.location().y();
    region_.nodes_.push_back(record);
  }
  void way(const osmium::Way& w) {
    if (!w.visible()) return;
    way_record record;
    fill(record, w);
    // The way owns the half-open range from refs_begin to refs_end. Sorting the way records later
    // moves only these bounds, and refs_ stays as it is.
    record.refs_begin = static_cast<std::uint32_t>(region_.refs_.size());
    for (const osmium::NodeRef& ref : w.nodes()) region_.refs_.push_back(ref.ref());
    record.refs_end = static_cast<std::uint32_t>(region_.refs_.size());
    region_.ways_.push_back(record);
  }

private:
  // Returns an offset rather than a pointer, since the pool may move as it grows. The zero byte
  // after each string lets the writers read it back from its offset alone.
  std::uint32_t keep(std::string_view text) {
    const auto at = static_cast<std::uint32_t>(region_.text_.size());
    region_.text_.append(text);
    region_.text_.push_back('\0');
    return at;
  }
  // Fills the part that node and way records share. The tags of one object lie side by side in
  // tags_, because no other object is added between the two bounds.
  void fill(meta& m, const osmium::OSMObject& o) {
    m.id = o.id();
    m.version = o.version();
    m.changeset = o.changeset();
    m.timestamp = static_cast<std::uint32_t>(o.timestamp().seconds_since_epoch());
    m.uid = o.uid();
    m.user = keep(o.user());
    m.tags_begin = static_cast<std::uint32_t>(region_.tags_.size());
    for_each_tag(o, [this](std::string_view key, std::string_view value) { region_.tags_.push_back({keep(key), keep(value)}); });
    m.tags_end = static_cast<std::uint32_t>(region_.tags_.size());
  }

  osm_region& region_;
};

namespace {

template <class Builder>
void read_into(Builder& build, osmium::io::File file, region_box& extent) {
  // The format checks run on the input before libosmium parses it, and they stop the read by
  // throwing.
  if (file.format() == osmium::io::file_format::xml) check_xml_coordinates(file);
  if (file.format() == osmium::io::file_format::pbf) check_pbf_blocks(file);
  // Relations are not read, so replies hold none.
  osmium::io::Reader reader{file, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way};
  const osmium::Box box = reader.header().box();
  osmium::apply(reader, build);
  // Closed by hand because an error raised while closing would be lost in the destructor.
  reader.close();
  // Without a valid box in the header the extent is left alone, and index works one out from the
  // nodes.
  if (box.valid()) {
    extent = {box.bottom_left().lon(), box.bottom_left().lat(), box.top_right().lon(), box.top_right().lat()};
  }
}

}  // namespace

namespace {

// The file's format from its first bytes where they tell (a PBF's first block is its "OSMHeader", XML
// begins with '<'), else from its name: a player's extract may be named either way.
osmium::io::File typed_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open it");
  std::string head(32, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than 32 bytes keeps only what was read, so the padding zeros are not searched.
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.find("OSMHeader") != std::string::npos) return osmium::io::File(file.string(), "pbf");
  // The set also holds the three bytes of a UTF-8 byte order mark, so XML that starts with one is
  // recognised.
  const std::size_t first = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first != std::string::npos && head[first] == '<') return osmium::io::File(file.string(), "xml");
  return osmium::io::File(file.string());
}

}  // namespace

// A failure in opening, checking, parsing or indexing comes out as one error that names the file,
// and the half-filled region is dropped.
osm_region osm_region::read_file(const std::filesystem::path& file) {
  osm_region region;
  try {
    builder build(region);
    read_into(build, typed_file(file), region.extent_);
    region.index();
  } catch (const std::exception& failure) {
    throw std::runtime_error("cannot read the map " + file.string() + ": " + failure.what());
  }
  return region;
}

// The caller names the format in libosmium's terms, such as pbf or xml, so nothing is guessed from
// the bytes.
osm_region osm_region::read_bytes(std::string_view bytes, const std::string& format) {
  osm_region region;
  try {
    builder build(region);
    read_into(build, osmium::io::File(bytes.data(), bytes.size(), format), region.extent_);
    region.index();
  } catch (const std::exception& failure) {
    throw std::runtime_error(std::string("cannot read the map: ") + failure.what());
  }
  return region;
}

// The steps depend on their order: the grid and the way lists store positions in nodes_ and ways_,
// so both must be sorted and free of repeats before either is built.
void osm_region::index() {
  if (nodes_.empty()) throw std::runtime_error("it holds no node");
  // A file may repeat an object (several versions): the last one read stands.
  const auto keep_last = [](auto& list) {
    const auto by_id = [](const auto& l, const auto& r) { return l.id < r.id; };
    const auto same_id = [](const auto& l, const auto& r) { return l.id == r.id; };
    // unique keeps the first of equal ids, and the stable sort keeps them in reading order, so the
    // list is reversed around it. Reading 7a, 5, 7b gives 5, 7a, 7b, then reversed 7b, 7a, 5, then
    // 7b, 5, and at last 5, 7b.
    std::stable_sort(list.begin(), list.end(), by_id);
    std::reverse(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end(), same_id), list.end());
    std::reverse(list.begin(), list.end());
  };
  keep_last(nodes_);
  keep_last(ways_);

  // Written as a negation so that a box without width or height, or with an edge that is not a
  // number, is replaced as well.
  if (!(extent_.west < extent_.east && extent_.south < extent_.north)) {
    std::int32_t x0 = std::numeric_limits<std::int32_t>::max(), y0 = x0, x1 = std::numeric_limits<std::int32_t>::min(), y1 = x1;
    for (const node_record& n : nodes_) {
      x0 = std::min(x0, n.x);
      x1 = std::max(x1, n.x);
      y0 = std::min(y0, n.y);
      y1 = std::max(y1, n.y);
    }
    extent_ = {x0 / units_per_degree, y0 / units_per_degree, x1 / units_per_degree, y1 / units_per_degree};
  }

  // Sorted as pairs, then split into two parallel arrays, so that map_xml searches the keys alone
  // and uses the same position to find the node.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> cells;
  cells.reserve(nodes_.size());
  for (std::uint32_t i = 0; i < nodes_.size(); ++i)
    cells.emplace_back(cell_key(cell_row(nodes_[i].y), cell_col(nodes_[i].x)), i);
  std::sort(cells.begin(), cells.end());
  cell_keys_.resize(cells.size());
  cell_nodes_.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cell_keys_[i] = cells[i].first;
    cell_nodes_[i] = cells[i].second;
  }

  std::vector<std::pair<std::uint32_t, std::uint32_t>> uses;  // (node index, way index)
  for (std::uint32_t w = 0; w < ways_.size(); ++w) {
    for (std::uint32_t r = ways_[w].refs_begin; r < ways_[w].refs_end; ++r) {
      const std::uint32_t n = node_index(refs_[r]);
      // An extract's ways may name nodes it does not hold; those get the index nodes_.size() and
      // are left out.
      if (n < nodes_.size()) uses.emplace_back(n, w);
    }
  }
  std::sort(uses.begin(), uses.end());
  // A closed way names its first node twice, which would list the way twice for that node.
  uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
  // The ways of node n stand in way_of_node_ from way_start_[n] up to way_start_[n + 1]. Three
  // nodes with 2, 0 and 1 ways are counted as 0, 2, 0, 1 and summed to 0, 2, 2, 3.
  way_start_.assign(nodes_.size() + 1, 0);
  for (const auto& use : uses) ++way_start_[use.first + 1];
  for (std::size_t i = 1; i < way_start_.size(); ++i) way_start_[i] += way_start_[i - 1];
  way_of_node_.resize(uses.size());
  for (std::size_t i = 0; i < uses.size(); ++i) way_of_node_[i] = uses[i].second;
}

// Binary search, valid only once index has sorted nodes_ by id. An unknown id gives nodes_.size(),
// which callers must test before using it as an index.
std::uint32_t osm_region::node_index(std::int64_t id) const {
  const auto found = std::lower_bound(nodes_.begin(), nodes_.end(), id, [](const node_record& n, std::int64_t v) { return n.id < v; });
  if (found == nodes_.end() || found->id != id) return static_cast<std::uint32_t>(nodes_.size());
  return static_cast<std::uint32_t>(found - nodes_.begin());
}

// Touching edges count as overlap, so an extent of zero size, as a single node gives, can still be
// met.
bool osm_region::overlaps(const region_box& box) const {
  return box.west <= extent_.east && extent_.west <= box.east && box.south <= extent_.north && extent_.south <= box.north;
}

std::string osm_region::map_xml(const region_box& box) const {
  const auto in_range = [](double v, double limit) { return std::isfinite(v) && v >= -limit && v <= limit; };
  if (!in_range(box.west, 180.0) || !in_range(box.east, 180.0) || !in_range(box.south, 90.0) || !in_range(box.north, 90.0) ||
      !(box.west < box.east) || !(box.south < box.north))
    throw bad_box("The latitudes must be between -90 and 90, longitudes between -180 and 180 and the minima must be less than the maxima.");
  if ((box.east - box.west) * (box.north - box.south) > area_limit)
    throw bad_box(fmt::format("The maximum bbox size is {}, and your request was too large. Either request a smaller area, or use planet.osm", area_limit));

  // The edges take the unit of the stored nodes, so the tests below are exact integer comparisons.
  const std::int64_t x0 = to_units(box.west), x1 = to_units(box.east), y0 = to_units(box.south), y1 = to_units(box.north);
  std::vector<std::uint32_t> picked;
  std::vector<std::uint32_t> way_list;
  // One key range for each grid row: latitudes 0.007 to 0.012 visit rows 18001 and 18002.
  for (std::uint64_t row = cell_row(y0); row <= cell_row(y1); ++row) {
    const auto from = std::lower_bound(cell_keys_.begin(), cell_keys_.end(), cell_key(row, cell_col(x0)));
    const auto to = std::upper_bound(from, cell_keys_.end(), cell_key(row, cell_col(x1)));
    for (auto it = from; it != to; ++it) {
      const std::uint32_t n = cell_nodes_[static_cast<std::size_t>(it - cell_keys_.begin())];
      const node_record& node = nodes_[n];
      // Cells on the rim reach beyond the box, so each node is tested. One that lies right on an
      // edge is inside.
      if (node.x < x0 || node.x > x1 || node.y < y0 || node.y > y1) continue;
      picked.push_back(n);
      // A way is chosen by having a node in the box; one that only crosses it between two nodes is
      // not.
      for (std::uint32_t u = way_start_[n]; u < way_start_[n + 1]; ++u) way_list.push_back(way_of_node_[u]);
    }
  }
  std::sort(way_list.begin(), way_list.end());
  way_list.erase(std::unique(way_list.begin(), way_list.end()), way_list.end());
  // Adds the chosen ways' nodes outside the box too, so that their shape is complete as far as the
  // region holds it.
  for (const std::uint32_t w : way_list) {
    for (std::uint32_t r = ways_[w].refs_begin; r < ways_[w].refs_end; ++r) {
      const std::uint32_t n = node_index(refs_[r]);
      if (n < nodes_.size()) picked.push_back(n);
    }
  }
  // Nodes inside the box may have been added again by their ways. Sorting the positions also puts
  // the reply in id order, since nodes_ is sorted by id.
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  if (picked.size() > node_limit)
    throw bad_box(fmt::format("You requested too many nodes (limit is {}). Either request a smaller area, or use planet.osm", node_limit));

  std::string out;
  // An estimate that saves regrowing the string; a longer reply still fits.
  out.reserve(picked.size() * 160 + way_list.size() * 200 + 512);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<osm version=\"0.6\" generator=\"vantorel offline map\" copyright=\"OpenStreetMap and contributors\" "
         "attribution=\"http://www.openstreetmap.org/copyright\" license=\"http://opendatacommons.org/licenses/odbl/1-0/\">\n";
  fmt::format_to(std::back_inserter(out), " <bounds minlat=\"{:.7f}\" minlon=\"{:.7f}\" maxlat=\"{:.7f}\" maxlon=\"{:.7f}\"/>\n",
                 box.south, box.west, box.north, box.east);
  for (const std::uint32_t n : picked) {
    const node_record& node = nodes_[n];
    out += " <node";
    write_meta(out, node);
    out += " lat=\"";
    append_degrees(out, node.y);
    out += "\" lon=\"";
    append_degrees(out, node.x);
    if (node.tags_begin == node.tags_end) {
      out += "\"/>\n";
    } else {
      out += "\">\n";
      write_tags(out, node, "  ");
      out += " </node>\n";
    }
  }
  for (const std::uint32_t w : way_list) {
    const way_record& way = ways_[w];
    out += " <way";
    write_meta(out, way);
    out += ">\n";
    // Writes the refs as read, including any whose node is not in the region, so a reader may meet
    // a ref without its node.
    for (std::uint32_t r = way.refs_begin; r < way.refs_end; ++r) {
      out += "  <nd ref=\"";
      append_number(out, refs_[r]);
      out += "\"/>\n";
    }
    write_tags(out, way, "  ");
    out += " </way>\n";
  }
  out += "</osm>\n";
  return out;
}

// Starts with a space and leaves the element open, so the caller can add lat and lon before
// closing it. The visible attribute is fixed because the builder keeps visible objects only.
void osm_region::write_meta(std::string& out, const meta& m) const {
  out += " id=\"";
  append_number(out, m.id);
  out += "\" visible=\"true\" version=\"";
  append_number(out, m.version);
  out += "\" changeset=\"";
  append_number(out, m.changeset);
  out += '"';
  // A file may hold an element without a time: the reply
  // then leaves the attribute out instead of writing an empty one no reader takes.
  if (m.timestamp != 0) {
    out += " timestamp=\"";
    out += osmium::Timestamp(m.timestamp).to_iso();
    out += '"';
  }
  out += " user=\"";
  append_escaped(out, text_.c_str() + m.user);
  out += "\" uid=\"";
  append_number(out, m.uid);
  out += '"';
}

void osm_region::write_tags(std::string& out, const meta& m, std::string_view indent) const {
  for (std::uint32_t t = m.tags_begin; t < m.tags_end; ++t) {
    out += indent;
    out += "<tag k=\"";
    append_escaped(out, text_.c_str() + tags_[t].key);
    out += "\" v=\"";
    append_escaped(out, text_.c_str() + tags_[t].value);
    out += "\"/>\n";
  }
}

// Takes the edges in the order west, south, east, north. Only the form is checked: "nan" may parse
// here and is refused by map_xml with the other range errors.
region_box parse_bbox(std::string_view bbox) {
  double edges[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The last part takes all that is left, so a fifth number stays in it and fails the test that
    // the whole part was read.
    const std::size_t comma = i < 3 ? bbox.find(',') : bbox.size();
    if (comma == std::string_view::npos) throw bad_box("The parameter bbox is required, and must be of the form min_lon,min_lat,max_lon,max_lat.");
    const std::string_view part = bbox.substr(0, comma);
    const char* end = part.data() + part.size();
    // The fixed format stops at an exponent, so 1e2 is refused.
    const auto [ptr, ec] = std::from_chars(part.data(), end, edges[i], std::chars_format::fixed);
    if (part.empty() || ec != std::errc{} || ptr != end)
      throw bad_box("The parameter bbox is required, and must be of the form min_lon,min_lat,max_lon,max_lat.");
    // After the last part there is no comma to step over, and removing more than is left would be
    // undefined.
    bbox.remove_prefix(std::min(bbox.size(), comma + 1));
  }
  return {edges[0], edges[1], edges[2], edges[3]};
}

// The box is parsed first, so a malformed one fails before the file is read. The region is built
// anew on each call.
std::string osm_box_query(std::string_view file_bytes, const std::string& format, std::string_view bbox) {
  const region_box box = parse_bbox(bbox);
  return osm_region::read_bytes(file_bytes, format).map_xml(box);
}

}  // namespace vantorel::platform
