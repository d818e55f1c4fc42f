/*
 * Unpacks a data block and repeats, in checked 64-bit arithmetic, the sums and scalings its
 * numbers call for, keeping none of the results. check_block reads the scale, then control goes
 * down through the groups to nodes, dense nodes, ways and relations, and to their info messages.
 * Two kinds of exception keep the outcomes apart. An out_of_range rises through every level and
 * becomes the error that names the block, while a protozero exception stops at the nearest
 * tolerating call, or at the top if there is none.
 */
#include "platform/osm_region/pbf_numbers.hpp"

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>

namespace vantorel::platform {

namespace {

// libosmium refuses a block that unpacks to more than this.
constexpr std::int64_t unpacked_limit = 32 * 1024 * 1024;

// Not a protozero::exception, so tolerating lets it through to check_pbf_numbers, where the
// block's number is known.
struct out_of_range {};

// The block's bytes, unpacked; nothing for a blob stored another way or one that does not unpack.
std::optional<std::string> unpacked(std::string_view blob) {
  std::string_view zlib_data;
  std::int64_t raw_size = -1;
  protozero::pbf_reader fields(blob.data(), blob.size());
  while (fields.next()) {
    if (fields.tag() == 1 && fields.wire_type() == protozero::pbf_wire_type::length_delimited) {
      const protozero::data_view raw = fields.get_view();
      // Raw bytes need neither a size nor unpacking, so the first such field ends the search.
      return std::string(raw.data(), raw.size());
    }
    if (fields.tag() == 2 && fields.wire_type() == protozero::pbf_wire_type::varint) {
      raw_size = fields.get_int32();
    } else if (fields.tag() == 3 && fields.wire_type() == protozero::pbf_wire_type::length_delimited) {
      const protozero::data_view packed_bytes = fields.get_view();
      zlib_data = std::string_view(packed_bytes.data(), packed_bytes.size());
    } else {
      fields.skip();
    }
  }
  // The size is checked before it is used to allocate, so a damaged one cannot ask for more than
  // the limit.
  if (zlib_data.empty() || raw_size <= 0 || raw_size > unpacked_limit) return std::nullopt;
  std::string out(static_cast<std::size_t>(raw_size), '\0');
  // Goes in as the room available and comes back as the bytes written. With a raw_size of 100, a
  // stream of 80 bytes is trimmed to 80 below, and one of 120 does not fit and yields nothing.
  uLongf out_size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &out_size, reinterpret_cast<const Bytef*>(zlib_data.data()),
                 static_cast<uLong>(zlib_data.size())) != Z_OK)
    return std::nullopt;
  out.resize(out_size);
  return out;
}

std::int64_t plus(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // The builtin reports overflow instead of running into it, which a plain signed addition would
  // do with undefined behaviour.
  if (__builtin_add_overflow(a, b, &sum)) throw out_of_range{};
  return sum;
}

// How the block's numbers are scaled into places and times.
struct scale {
  // These defaults hold for a block that leaves the fields out. With them a stored latitude of
  // 515000000 becomes 51500000000 billionths of a degree, or 51.5 degrees.
  std::int64_t granularity = 100;
  std::int64_t lat_offset = 0;
  std::int64_t lon_offset = 0;
  std::int64_t date_granularity = 1000;
};

// Both steps are checked, since a product may fit and its sum with the offset may not. With a
// factor of 100 and no offset, 92233720368547758 passes and 92233720368547759 is refused.
void check_scaled(std::int64_t value, std::int64_t factor, std::int64_t offset) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(value, factor, &product)) throw out_of_range{};
  plus(product, offset);
}

// A damaged list or message ends its check where it breaks, as libosmium stops there too; what
// came before it, and the fields after it, are still checked.
template <typename Check>
void tolerating(Check check) {
  try {
    check();
  } catch (const protozero::exception&) {
  }
}

void check_sum_fits_int32(std::int64_t sum) {
  if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
    throw out_of_range{};
}

// A packed list of delta-coded numbers: every running sum must fit, and `each` checks it too.
template <typename List, typename Each>
void check_deltas(List list, Each each) {
  // Deltas 10, 5, -3 are checked as 10, 15, 12. The numbers are decoded as the loop reaches them,
  // so a list cut short throws in the middle, after the sums before the break have been checked.
  tolerating([&] {
    std::int64_t sum = 0;
    for (const std::int64_t delta : list) {
      sum = plus(sum, delta);
      each(sum);
    }
  });
}

// Messages and packed lists both have this wire type. Callers ask before they fetch one, so a
// known tag with another wire type is skipped instead of misread.
bool packed(const protozero::pbf_reader& fields) {
  return fields.wire_type() == protozero::pbf_wire_type::length_delimited;
}

// The time of a single object is stored whole, not as a delta, so it is only scaled. The reader is
// passed by value, which leaves the caller's own position alone.
void check_info(protozero::pbf_reader info, const scale& s) {
  while (info.next()) {
    if (info.tag() == 2 && info.wire_type() == protozero::pbf_wire_type::varint)
      check_scaled(info.get_int64(), s.date_granularity, 0);
    else
      info.skip();
  }
}

// Each list keeps its own running sum across the nodes. Times (2) must also survive scaling,
// changesets (3) need only fit 64 bits, and user ids and name indices (4, 5) must fit 32 bits at
// every step, not just at the end.
void check_dense_info(protozero::pbf_reader info, const scale& s) {
  while (info.next()) {
    if (!packed(info)) {
      info.skip();
    } else if (info.tag() == 2) {
      check_deltas(info.get_packed_sint64(), [&](std::int64_t t) { check_scaled(t, s.date_granularity, 0); });
    } else if (info.tag() == 3) {
      check_deltas(info.get_packed_sint64(), [](std::int64_t) {});
    } else if (info.tag() == 4 || info.tag() == 5) {
      check_deltas(info.get_packed_sint32(), check_sum_fits_int32);
    } else {
      info.skip();
    }
  }
}

// Ids (1), latitudes (8) and longitudes (9) are separate lists, each summed from zero. A
// coordinate must fit twice, as a running sum and again once scaled. The info message (5) has its
// own tolerating call, so damage inside it does not stop the lists after it.
void check_dense(protozero::pbf_reader dense, const scale& s) {
  while (dense.next()) {
    if (!packed(dense))
      dense.skip();
    else if (dense.tag() == 1)
      check_deltas(dense.get_packed_sint64(), [](std::int64_t) {});
    else if (dense.tag() == 8)
      check_deltas(dense.get_packed_sint64(), [&](std::int64_t lat) { check_scaled(lat, s.granularity, s.lat_offset); });
    else if (dense.tag() == 9)
      check_deltas(dense.get_packed_sint64(), [&](std::int64_t lon) { check_scaled(lon, s.granularity, s.lon_offset); });
    else if (dense.tag() == 5)
      tolerating([&, part = dense.get_message()] { check_dense_info(part, s); });
    else
      dense.skip();
  }
}

// Coordinates here are whole values rather than deltas, so there is no sum to follow, only the
// scaling.
void check_node(protozero::pbf_reader node, const scale& s) {
  while (node.next()) {
    if (node.tag() == 8 && node.wire_type() == protozero::pbf_wire_type::varint)
      check_scaled(node.get_sint64(), s.granularity, s.lat_offset);
    else if (node.tag() == 9 && node.wire_type() == protozero::pbf_wire_type::varint)
      check_scaled(node.get_sint64(), s.granularity, s.lon_offset);
    else if (node.tag() == 4 && packed(node))
      tolerating([&, part = node.get_message()] { check_info(part, s); });
    else
      node.skip();
  }
}

// A way's node references (8) and a relation's member ids (9) are delta-coded; a way may also carry
// its nodes' places (9, 10).
void check_way_or_relation(protozero::pbf_reader object, bool way, const scale& s) {
  while (object.next()) {
    const auto tag = object.tag();
    if (tag == 4 && packed(object))
      tolerating([&, part = object.get_message()] { check_info(part, s); });
    else if (!packed(object))
      object.skip();
    else if ((way && tag == 8) || (!way && tag == 9))
      check_deltas(object.get_packed_sint64(), [](std::int64_t) {});
    else if (way && tag == 9)
      check_deltas(object.get_packed_sint64(), [&](std::int64_t lat) { check_scaled(lat, s.granularity, s.lat_offset); });
    else if (way && tag == 10)
      check_deltas(object.get_packed_sint64(), [&](std::int64_t lon) { check_scaled(lon, s.granularity, s.lon_offset); });
    else
      object.skip();
  }
}

// Tags 1 to 4 are a node, dense nodes, a way and a relation. The capture fetches the message
// before tolerating runs, so the group's reader has already moved past it and goes on with the
// next object when this one is damaged.
void check_group(protozero::pbf_reader group, const scale& s) {
  while (group.next()) {
    if (!packed(group))
      group.skip();
    else if (group.tag() == 1)
      tolerating([&, part = group.get_message()] { check_node(part, s); });
    else if (group.tag() == 2)
      tolerating([&, part = group.get_message()] { check_dense(part, s); });
    else if (group.tag() == 3)
      tolerating([&, part = group.get_message()] { check_way_or_relation(part, true, s); });
    else if (group.tag() == 4)
      tolerating([&, part = group.get_message()] { check_way_or_relation(part, false, s); });
    else
      group.skip();
  }
}

void check_block(std::string_view bytes) {
  // The scale comes after the groups in the file's order, so it is read first.
  scale s;
  // Nothing here is tolerated: a break in the block's outer fields ends the whole check before a
  // group is looked at, because the scale might be incomplete.
  protozero::pbf_reader head(bytes.data(), bytes.size());
  while (head.next()) {
    if (head.wire_type() != protozero::pbf_wire_type::varint) {
      head.skip();
    } else if (head.tag() == 17) {
      s.granularity = head.get_int32();
    } else if (head.tag() == 18) {
      s.date_granularity = head.get_int32();
    } else if (head.tag() == 19) {
      s.lat_offset = head.get_int64();
    } else if (head.tag() == 20) {
      s.lon_offset = head.get_int64();
    } else {
      head.skip();
    }
  }
  // A second reader starts again at the first byte, now with the scale known.
  protozero::pbf_reader fields(bytes.data(), bytes.size());
  while (fields.next()) {
    if (fields.tag() == 2 && packed(fields))
      tolerating([&, part = fields.get_message()] { check_group(part, s); });
    else
      fields.skip();
  }
}

}  // namespace

void check_pbf_numbers(std::string_view blob, int block) {
  try {
    // Inside the try because reading the blob's own fields can throw a protozero exception too.
    const std::optional<std::string> bytes = unpacked(blob);
    if (bytes) check_block(*bytes);
  } catch (const out_of_range&) {
    throw std::runtime_error("block " + std::to_string(block) + " of the PBF file holds a number out of range");
  } catch (const protozero::exception&) {
    // Left for libosmium, which refuses a block it cannot parse.
  }
}

}  // namespace vantorel::platform
