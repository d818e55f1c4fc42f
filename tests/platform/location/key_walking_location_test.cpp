#include "platform/location/key_walking_location.hpp"

#include <gtest/gtest.h>

#include "platform/location/fixed_location.hpp"

namespace vantorel::platform {
namespace {

TEST(key_walking_location, steps_move_the_fix_by_metres_on_the_ground) {
  struct row {
    double east, north;
    double latitude, longitude;  // where the fix ends, from 60 N 10 E
  };
  // One degree of latitude is 111319.49 m; one of longitude at 60 N half of that.
  const row rows[] = {
      {0.0, 111319.49, 61.0, 10.0},
      {0.0, -1113.1949, 59.99, 10.0},
      {55659.745, 0.0, 60.0, 11.0},
      {-5565.9745, 0.0, 60.0, 9.9},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.east + r.north);
    key_walking_location walker(60.0, 10.0);
    walker.walk(r.east, r.north);
    EXPECT_NEAR(walker.latitude(), r.latitude, 1e-6);
    EXPECT_NEAR(walker.longitude(), r.longitude, 1e-6);
    EXPECT_FLOAT_EQ(walker.last_data().latitude, static_cast<float>(r.latitude));
    EXPECT_FLOAT_EQ(walker.last_data().longitude, static_cast<float>(r.longitude));
  }
}

TEST(key_walking_location, many_small_steps_add_up_without_float_drift) {
  key_walking_location walker(52.52, 13.405);
  for (int i = 0; i < 1000; ++i) walker.walk(0.0, key_walking_location::step_metres);
  // 3 km north; a float fix stepped 3 m at a time would have lost most of it.
  EXPECT_NEAR(walker.latitude(), 52.52 + 3000.0 / 111319.49, 1e-7);
}

TEST(fixed_location, runs_once_started_and_stays_put) {
  fixed_location fixed(-33.8688, 151.2093);
  EXPECT_EQ(fixed.status(), engine::location_status::stopped);
  fixed.start();
  fixed.poll(1.0);
  EXPECT_EQ(fixed.status(), engine::location_status::running);
  EXPECT_FLOAT_EQ(fixed.last_data().latitude, -33.8688f);
  EXPECT_FLOAT_EQ(fixed.last_data().longitude, 151.2093f);
  EXPECT_GT(fixed.last_data().timestamp, 1.6e9);
}

}  // namespace
}  // namespace vantorel::platform
