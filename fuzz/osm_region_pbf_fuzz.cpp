// The offline region on any PBF bytes (what `--map FILE` reads from a .pbf extract).
#include <cstddef>
#include <cstdint>

#include "fuzz/region_replies.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vantorel::fuzz::fuzz_region(data, size, "pbf");
}
