// Reads the block headers of a PBF file ahead of libosmium, which compares a block's type without a
// look at its length (undefined behaviour for a header that gives none): every block must name its
// type, or the file is refused saying which block; the numbers of each data block are checked too
// (see pbf_numbers.hpp).
#pragma once

#include <osmium/io/file.hpp>

namespace vantorel::platform {

// Throws std::runtime_error ("block 2 of the PBF file names no type") at the first block header that
// gives no type, or whose data block holds a number out of range. Anything else wrong with the file is left for libosmium to refuse in its own words.
void check_pbf_blocks(const osmium::io::File& file);

}  // namespace vantorel::platform
