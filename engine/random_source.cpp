#include "engine/random_source.hpp"

#include <stdexcept>
#include <string>

namespace vantorel::engine {

float random_source::value() {
  if (!queued_values_.empty()) {
    const float v = queued_values_.front();
    queued_values_.pop_front();
    return v;
  }
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(gen_() >> 8) / 16777215.0f;
}

int random_source::range(int min, int max) {
  if (!queued_ints_.empty()) {
    const int v = queued_ints_.front();
    queued_ints_.pop_front();
    // A queued draw the generator could never give would hide a wrong range in the caller.
    if (max > min && (v < min || v >= max))
      throw std::out_of_range("queued draw " + std::to_string(v) + " lies outside [" + std::to_string(min) + ", " +
                              std::to_string(max) + ")");
    return v;
  }
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(gen_);
}

float random_source::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace vantorel::engine
