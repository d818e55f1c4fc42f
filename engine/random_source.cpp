#include "engine/random_source.hpp"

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
    return v;
  }
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(gen_);
}

float random_source::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace vantorel::engine
