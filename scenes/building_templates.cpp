/*
 * Makes one model building for each entry of balance::buildings, ready to be copied. Each is a
 * root object with the collider and the production timer, and under it the coloured blocks, two
 * labels and the ring as children. The look comes from look_of by the type's name, and the figures
 * come from the balance table. The timer points at the labels of its own building, so these have
 * to be made along with it.
 */
#include "scenes/building_templates.hpp"

#include <memory>
#include <string>

#include "engine/line_renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/physics.hpp"
#include "engine/ui.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/geometry/resource_radius.hpp"
#include "scenes/economy_balance.hpp"

namespace vantorel::scenes {

namespace {

// One block of a building's look, in the building's own space.
struct part {
  const char* shape;  // "box", "cylinder" or "sphere"
  engine::vector3 position;
  engine::vector3 scale;
  float shade;  // 1 the type's colour, less for a darker part
};

// A name that is neither "cylinder" nor "sphere" gives a box, so a misspelt shape in look_of shows
// up as a box and raises no error.
std::shared_ptr<engine::mesh> shape(std::string_view name) {
  if (name == "cylinder") return engine::make_cylinder_mesh();
  if (name == "sphere") return engine::make_sphere_mesh();
  return engine::make_box_mesh();
}

// A city is a cluster of towers, a farm a low barn on a field, a mine a dark shaft with a hoist,
// a factory a hall with a chimney, a windmill a tower with its sails.
std::vector<part> look_of(std::string_view type) {
  // Blocks that stand on the ground have their centre at half their height: the first tower is 8
  // high and sits at 4. A cylinder is twice as tall as its vertical scale, so the mine's 1.5 gives
  // 3, centred at 1.5.
  if (type == "city")
    return {{"box", {-2.0f, 4.0f, -1.5f}, {3.0f, 8.0f, 3.0f}, 1.0f},
            {"box", {2.0f, 2.5f, 1.5f}, {3.0f, 5.0f, 3.0f}, 0.8f},
            {"box", {1.8f, 6.0f, -2.0f}, {2.0f, 12.0f, 2.0f}, 0.9f}};
  if (type == "farm")
    return {{"box", {0.0f, 0.1f, 0.0f}, {9.0f, 0.2f, 9.0f}, 0.7f},
            {"box", {0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 5.0f}, 1.0f}};
  if (type == "mine")
    return {{"cylinder", {0.0f, 1.5f, 0.0f}, {6.0f, 1.5f, 6.0f}, 1.0f},
            {"box", {0.0f, 5.0f, 0.0f}, {1.0f, 7.0f, 1.0f}, 0.6f}};
  if (type == "factory")
    return {{"box", {0.0f, 2.0f, 0.0f}, {8.0f, 4.0f, 5.0f}, 1.0f},
            {"cylinder", {2.5f, 6.0f, 1.0f}, {1.4f, 4.0f, 1.4f}, 0.6f}};
  // Serves "windmill" and also a name that matched none of the tests above. The sails are two long
  // boxes crossed at the same centre; with a length of 9 around a height of 8 they come down to
  // 3.5.
  return {{"cylinder", {0.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 3.0f}, 1.0f},
          {"box", {0.0f, 8.0f, -1.8f}, {9.0f, 0.8f, 0.3f}, 0.7f},
          {"box", {0.0f, 8.0f, -1.8f}, {0.8f, 9.0f, 0.3f}, 0.7f}};
}

engine::text_label& add_label(engine::scene& s, engine::scene_object& building, std::string name, float height,
                              float font_size) {
  engine::scene_object& holder = s.create_object(std::move(name), &building);
  // The offset is relative to the building, so the label stays above it wherever the building is
  // moved.
  holder.set_local_position({0.0f, height, 0.0f});
  auto& label = holder.add_component<engine::text_label>();
  label.in_world = true;
  label.font_size = font_size;
  label.rect.size = {120.0f, 24.0f};
  return label;
}

engine::scene_object& make_template(engine::scene& s, const balance::building_type& type, float x) {
  engine::scene_object& building = s.create_object(std::string(type.name));
  building.set_position({x, 0.3f, 200000.0f});
  building.add_component<engine::sphere_collider>().radius = balance::building_radius;

  for (const part& p : look_of(type.name)) {
    engine::scene_object& block = s.create_object(std::string(type.name) + "_" + p.shape, &building);
    block.set_local_position(p.position);
    block.set_local_scale(p.scale);
    block.add_component<engine::mesh_filter>().shared_mesh = shape(p.shape);
    // Shade scales the three colour channels and leaves alpha at 1: a red of 0.5 at shade 0.6
    // becomes 0.3. As the tint differs from block to block, each block gets its own material.
    const engine::colour tint{type.look.r * p.shade, type.look.g * p.shade, type.look.b * p.shade, 1.0f};
    block.add_component<engine::mesh_renderer>().shared_material =
        std::make_shared<engine::material>(engine::material{std::string(type.name), tint});
  }

  auto& timer = building.add_component<game::resource_generation>();
  timer.resource_type = std::string(type.resource);
  timer.max_time = type.period;
  // Starts equal to max_time, with nothing in stock, so a building begins with a whole period on
  // its timer.
  timer.current_time = type.period;
  timer.max_resource = type.capacity;
  timer.current_resource = 0;
  timer.resources = &add_label(s, building, "count", 16.0f, 20.0f);
  timer.timer = &add_label(s, building, "time_left", 13.0f, 16.0f);

  // Drawn once where the building stands: stand inside it to collect.
  engine::scene_object& ring = s.create_object("collection_ring", &building);
  auto& line = ring.add_component<engine::line_renderer>();
  line.start_colour = line.end_colour = engine::colour::white();
  // The two radii add up because the ring is drawn around the building's centre: with 30 for
  // collection and 5 for the building, it would lie 35 out, which is 30 beyond the collider.
  ring.add_component<game::resource_radius>().radius_size = balance::collection_radius + balance::building_radius;
  return building;
}

}  // namespace

std::array<engine::scene_object*, 5> make_building_templates(engine::scene& s) {
  // The templates stand in a row along x, 1000 apart, from 200000 to 204000 for five types. The
  // array has five places, so the balance table must not hold more.
  std::array<engine::scene_object*, 5> made{};
  for (std::size_t i = 0; i < balance::buildings.size(); ++i)
    made[i] = &make_template(s, balance::buildings[i], 200000.0f + 1000.0f * static_cast<float>(i));
  return made;
}

}  // namespace vantorel::scenes
