// A location source that stands still: once started, it reports one fixed point, stamped with the
// wall clock at every frame.
#pragma once

#include "engine/simulated_location.hpp"

namespace vantorel::platform {

class fixed_location : public engine::simulated_location {
public:
  fixed_location(double latitude, double longitude);
  void poll(double frame_time) override;
};

}  // namespace vantorel::platform
