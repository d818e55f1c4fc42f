// An OpenStreetMap region held in memory for offline play: its nodes and ways, read once from a PBF
// or XML file, indexed so that the reply of the API's `map` call for a box inside it (every node in
// the box, every way with a node in the box with all its nodes, bounds = the box) is cut in
// milliseconds and written as the API's XML.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::platform {

struct region_box {
  double west = 0.0;
  double south = 0.0;
  double east = 0.0;
  double north = 0.0;
};

// A box the API would refuse with 400 Bad Request; what() says why, as the API does.
class bad_box : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class osm_region {
public:
  // Reads a file: PBF or XML as its first bytes say, else as its name says (".osm.bz2", ".osm.gz", ...).
  // Throws std::runtime_error saying what is wrong when it cannot be read or holds no node.
  static osm_region read_file(const std::filesystem::path& file);
  // Reads the bytes of a file of the given format ("pbf", "xml", "osm.bz2", ...).
  static osm_region read_bytes(std::string_view bytes, const std::string& format);

  // The area the file says it covers, else the one its nodes span.
  const region_box& extent() const { return extent_; }
  double middle_latitude() const { return (extent_.south + extent_.north) / 2.0; }
  double middle_longitude() const { return (extent_.west + extent_.east) / 2.0; }
  bool overlaps(const region_box& box) const;
  std::size_t node_count() const { return nodes_.size(); }
  std::size_t way_count() const { return ways_.size(); }

  // The API's reply to map?bbox=west,south,east,north. Throws bad_box for a box the API refuses: edges
  // out of order or range, more than 0.25 square degrees, or more than 50000 nodes.
  std::string map_xml(const region_box& box) const;

private:
  struct meta {
    std::int64_t id = 0;
    std::uint32_t version = 0;
    std::int64_t changeset = 0;
    std::uint32_t timestamp = 0;  // seconds since 1970
    std::int64_t uid = 0;
    std::uint32_t user = 0;  // offset of the user's name in text_, 0-terminated
    std::uint32_t tags_begin = 0, tags_end = 0;  // into tags_
  };
  struct node_record : meta {
    std::int32_t x = 0, y = 0;  // longitude and latitude in units of 1e-7 degrees
  };
  struct way_record : meta {
    std::uint32_t refs_begin = 0, refs_end = 0;  // into refs_
  };
  struct tag_record {
    std::uint32_t key = 0, value = 0;  // offsets in text_
  };
  class builder;

  void index();
  std::uint32_t node_index(std::int64_t id) const;  // nodes_.size() when absent
  void write_meta(std::string& out, const meta& m) const;
  void write_tags(std::string& out, const meta& m, std::string_view indent) const;

  region_box extent_;
  std::vector<node_record> nodes_;  // sorted by id
  std::vector<way_record> ways_;    // sorted by id
  std::vector<std::int64_t> refs_;
  std::vector<tag_record> tags_;
  std::string text_;
  // Node indices ordered by the grid cell they lie in, and each cell's key beside them.
  std::vector<std::uint64_t> cell_keys_;
  std::vector<std::uint32_t> cell_nodes_;
  // For node index i, the ways using it: way_of_node_[way_start_[i] .. way_start_[i + 1]).
  std::vector<std::uint32_t> way_start_;
  std::vector<std::uint32_t> way_of_node_;
};

// The whole offline query in one call, for fuzzing and tools: the bytes of an OpenStreetMap file in
// `format`, and a bbox text "west,south,east,north" as the API takes it; out comes the reply's XML.
// Throws bad_box or std::runtime_error for input that is no good.
std::string osm_box_query(std::string_view file_bytes, const std::string& format, std::string_view bbox);

// Reads "west,south,east,north" (four plain decimal numbers); throws bad_box when it is not that.
region_box parse_bbox(std::string_view bbox);

}  // namespace vantorel::platform
