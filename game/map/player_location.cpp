/*
 * Moves the marker on the map by putting the latest location fix through the projection that
 * osm_node uses and taking off the shared map centre.
 */
#include "game/map/player_location.hpp"

#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"

namespace vantorel::game {

void player_location::start() {
  if (rt().location().is_enabled_by_user()) gps_off = false;
  // With the location off and gps_off set, the marker stays where the scene put it.
  if (!gps_off) invoke_repeating(&player_location::UpdateLocation, 1.0f, 1.0f);
}

void player_location::UpdateLocation() {
  const engine::vector3 centre = map_reader::centre;
  // A centre of exactly zero counts as not set yet; the repeating call tests it again.
  if (centre == engine::vector3::zero()) return;
  const engine::location_fix fix = rt().location().last_data();
  // Subtracting in double and narrowing last keeps the projected value from being rounded to a
  // float first.
  const double x = mercator_projection::lonToX(static_cast<double>(fix.longitude)) - static_cast<double>(centre.x);
  const double z = mercator_projection::latToY(static_cast<double>(fix.latitude)) - static_cast<double>(centre.z);
  owner().set_position({static_cast<float>(x), 0.3f, static_cast<float>(z)});
}

}  // namespace vantorel::game
