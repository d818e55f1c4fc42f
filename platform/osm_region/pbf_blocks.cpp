/*
 * Walks an uncompressed PBF file block by block: a four-byte length, a header of that length, then
 * a body whose size the header gives. A small byte source hides whether the data comes from memory
 * or disk. OSMData bodies within the size limit go to check_pbf_numbers and other bodies are
 * passed over. A header without a type or a failed number check throws, while a short read or a
 * header that is too long or does not parse ends the walk quietly.
 */
#include "platform/osm_region/pbf_blocks.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>

#include "platform/osm_region/pbf_numbers.hpp"

namespace vantorel::platform {

namespace {

// libosmium refuses a longer block header before it reads it.
constexpr std::uint32_t header_limit = 64 * 1024;
// ... and a block longer than this.
constexpr std::int64_t blob_limit = 32 * 1024 * 1024;

// The block file as a stream of bytes, from memory or from disk.
class block_source {
public:
  explicit block_source(const osmium::io::File& file) {
    if (file.buffer()) {
      bytes_ = std::string_view(file.buffer(), file.buffer_size());
    } else {
      in_.open(file.filename(), std::ios::binary);
      if (!in_) throw std::runtime_error("cannot open it");
    }
  }
  // The next `size` bytes; fewer at the end of the file.
  std::string read(std::size_t size) {
    // The stream is opened only for a file without a buffer, so its state tells the two sources
    // apart.
    if (!in_.is_open()) {
      const std::string_view part = bytes_.substr(0, size);
      bytes_.remove_prefix(part.size());
      return std::string(part);
    }
    std::string part(size, '\0');
    in_.read(part.data(), static_cast<std::streamsize>(size));
    part.resize(static_cast<std::size_t>(in_.gcount()));
    return part;
  }
  void skip(std::size_t size) {
    if (!in_.is_open())
      bytes_.remove_prefix(std::min(size, bytes_.size()));
    else
      in_.seekg(static_cast<std::streamoff>(size), std::ios::cur);
  }

private:
  // A view into the caller's buffer, cut from the front as bytes are read; the buffer must outlive
  // this object.
  std::string_view bytes_;
  std::ifstream in_;
};

}  // namespace

void check_pbf_blocks(const osmium::io::File& file) {
  if (file.compression() != osmium::io::file_compression::none) return;
  block_source source(file);
  // Every block counts, skipped ones too, so a file's first block is 1 in messages.
  for (int block = 1;; ++block) {
    const std::string length = source.read(4);
    if (length.size() < 4) return;
    // The length is big-endian: bytes 0, 0, 1, 2 give 258. Going through unsigned char keeps a
    // byte of 0x80 or more from spreading its sign over the higher bits.
    const std::uint32_t size = static_cast<std::uint32_t>(static_cast<unsigned char>(length[0])) << 24 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(length[1])) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(length[2])) << 8 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(length[3]));
    if (size > header_limit) return;
    const std::string header = source.read(size);
    if (header.size() < size) return;
    std::string type;
    // Stays -1 when the header gives no size, which ends the walk below.
    std::int64_t body = -1;
    try {
      protozero::pbf_reader fields(header);
      while (fields.next()) {
        if (fields.tag() == 1 && fields.wire_type() == protozero::pbf_wire_type::length_delimited) {
          type = std::string(fields.get_view());
        } else if (fields.tag() == 3 && fields.wire_type() == protozero::pbf_wire_type::varint) {
          body = fields.get_int32();
        } else {
          fields.skip();
        }
      }
    } catch (const protozero::exception&) {
      return;
    }
    if (type.empty()) throw std::runtime_error("block " + std::to_string(block) + " of the PBF file names no type");
    if (body <= 0) return;
    if (type == "OSMData" && body <= blob_limit) {
      const std::string blob = source.read(static_cast<std::size_t>(body));
      if (blob.size() < static_cast<std::size_t>(body)) return;
      check_pbf_numbers(blob, block);
    } else {
      source.skip(static_cast<std::size_t>(body));
    }
  }
}

}  // namespace vantorel::platform
