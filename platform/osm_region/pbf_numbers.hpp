// Reads the numbers of a PBF data block ahead of libosmium, which adds up delta-coded ids, places,
// times and members and scales coordinates in 64-bit integers without a look at overflow: a damaged
// file could make those sums leave their type (undefined behaviour). A block whose sums or scaled
// coordinates do not fit is refused, naming the block.
#pragma once

#include <string>
#include <string_view>

namespace vantorel::platform {

// `blob` is a PBF Blob message (raw or zlib bytes). Throws std::runtime_error ("block 3 of the PBF
// file holds a number out of range") when a sum does not fit. A blob it cannot unpack or parse is
// left for libosmium to refuse in its own words.
void check_pbf_numbers(std::string_view blob, int block);

}  // namespace vantorel::platform
