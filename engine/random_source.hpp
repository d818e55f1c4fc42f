// The seedable random generator scripts draw from. Tests can queue exact draws ahead of the generator.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace vantorel::engine {

class random_source {
public:
  explicit random_source(std::uint32_t seed = 5489u) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }

  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform integer in [min, max); min when max <= min.
  int range(int min, int max);
  // Uniform float in [min, max].
  float range(float min, float max);

  // The next value() calls return these first, in order.
  void queue_values(std::initializer_list<float> values) { queued_values_.insert(queued_values_.end(), values); }
  // The next range(int, int) calls return these first, in order; one outside the asked range throws.
  void queue_ints(std::initializer_list<int> values) { queued_ints_.insert(queued_ints_.end(), values); }

private:
  std::mt19937 gen_;
  std::deque<float> queued_values_;
  std::deque<int> queued_ints_;
};

}  // namespace vantorel::engine
