/*
 * Drives the player marker with a simulated location and a stepped runtime, and checks when and
 * where it moves. The fixture registers a scene holding one player; a test sets the map centre and
 * the fix, loads the scene through enter, then runs quarter-second frames and reads the position.
 * The map centre is static state, so it is zeroed before and after each test.
 */
#include "game/map/player_location.hpp"

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "engine/simulated_location.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"

namespace {

using vantorel::engine::runtime;
using vantorel::engine::scene;
using vantorel::engine::scene_object;
using vantorel::engine::simulated_location;
using vantorel::engine::vector3;
using vantorel::game::map_reader;
using vantorel::game::mercator_projection;
using vantorel::game::player_location;

// The projected point of a fix as a float vector, the way the map centre is held.
vector3 projected(float lat, float lon) {
  // Narrowing to float comes last. Near 6.9 million map units floats lie 0.5 apart, so z can be
  // off by 0.25, and x near 1.5 million by about 0.06; the tolerances at the origin below allow
  // for that.
  return {static_cast<float>(mercator_projection::lonToX(static_cast<double>(lon))), 0.0f,
          static_cast<float>(mercator_projection::latToY(static_cast<double>(lat)))};
}

class player_marker : public ::testing::Test {
protected:
  runtime rt;
  const vector3 start_place{5.0f, 1.0f, 5.0f};

  // Read by the scene builder while the scene loads, so enter has to set it before the load.
  bool scene_gps_off = false;

  void SetUp() override {
    map_reader::centre = vector3::zero();
    rt.register_scene("game_world", 2, [this](scene& s, runtime&) {
      scene_object& player = s.create_object("player");
      player.set_position(start_place);
      player.add_component<player_location>().gps_off = scene_gps_off;
    });
  }
  void TearDown() override { map_reader::centre = vector3::zero(); }

  simulated_location& location() { return rt.location_as<simulated_location>(); }

  // The game world with only the marker, placed where the scene puts it.
  scene_object& enter(bool gps_off) {
    scene_gps_off = gps_off;
    rt.load_scene_now("game_world");
    return *rt.find_object("player");
  }
};

TEST_F(player_marker, follows_the_fix_once_a_second_from_one_second_on) {
  map_reader::centre = projected(52.52f, 13.40f);
  location().set_position(52.52f, 13.40f);
  scene_object& player = enter(false);
  rt.run_frames(3, 0.25f);
  EXPECT_TRUE(player.position().exactly(start_place)) << "no move in the first second";
  // Three frames reached 0.75 s and these two reach 1.25 s, past the first move at 1 s.
  rt.run_frames(2, 0.25f);
  // At the centre itself the marker stands at the origin, up to the float rounding of the centre.
  EXPECT_NEAR(player.position().x, 0.0f, 0.25f);
  EXPECT_EQ(player.position().y, 0.3f);
  EXPECT_NEAR(player.position().z, 0.0f, 0.5f);

  const vector3 before = player.position();
  location().set_position(52.521f, 13.40f);
  rt.run_frames(2, 0.25f);
  EXPECT_TRUE(player.position().exactly(before)) << "it jumps once a second, not every frame";
  // The frames before ended at 1.75 s; these end at 2.25 s and pass the second move.
  rt.run_frames(2, 0.25f);
  const double dz = mercator_projection::latToY(static_cast<double>(52.521f)) -
                    mercator_projection::latToY(static_cast<double>(52.52f));
  // A thousandth of a degree is about 111 m on the ground, and Mercator stretches it by about 1.64
  // at this latitude.
  EXPECT_NEAR(dz, 182.6, 0.5);
  EXPECT_NEAR(player.position().z - before.z, dz, 0.5);
  EXPECT_EQ(player.position().x, before.x);
}

TEST_F(player_marker, stays_while_the_centre_is_unset) {
  location().set_position(52.52f, 13.40f);
  scene_object& player = enter(false);
  for (float lat : {52.52f, 52.53f, 10.0f}) {
    location().set_position(lat, 13.40f);
    rt.run_frames(5, 0.25f);
    EXPECT_TRUE(player.position().exactly(start_place));
  }
}

TEST_F(player_marker, gps_off_holds_only_while_location_is_disabled) {
  struct row {
    bool enabled_by_user;
    bool gps_off;
    bool moves;
    bool gps_off_after;
  };
  const row rows[] = {
      {true, false, true, false},
      {true, true, true, false},
      {false, false, true, false},
      {false, true, false, true},
  };
  // Only disabled location together with gps_off holds the marker; with location enabled the flag
  // ends up false even if the scene set it.
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "enabled " << r.enabled_by_user << " gps_off " << r.gps_off);
    map_reader::centre = projected(52.52f, 13.40f);
    location().set_enabled_by_user(r.enabled_by_user);
    location().set_position(52.521f, 13.401f);
    // Loading again for each row puts the player back at start_place with that row's flag.
    scene_object& player = enter(r.gps_off);
    rt.run_frames(6, 0.25f);
    EXPECT_EQ(!player.position().exactly(start_place), r.moves);
    EXPECT_EQ(player.get_component<player_location>()->gps_off, r.gps_off_after);
  }
}

}  // namespace
