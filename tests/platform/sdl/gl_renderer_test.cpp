// The GL renderer in a real hidden window on a private Xvfb: what a small scene looks like from a
// camera straight above, before and after its still meshes are merged, and when one moves again;
// labels hung in the world under the pop-ups; smoothed edges; and rings that lie at the height of
// the ground strips drawn over them.
#include "platform/sdl/gl_renderer.hpp"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera.hpp"
#include "engine/line_renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/ui_painter.hpp"
#include "tests/platform/virtual_display.hpp"

// Mesa's software driver and D-Bus (through SDL) keep a few allocations to the end, in modules
// that are unloaded before the leak check could name them; leak checking is off for this program.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace vantorel::platform {
namespace {

constexpr int side = 200;

struct rgb {
  int r, g, b;
};

class gl_renderer_test : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = new test::scratch_dir("gl");
    display = new test::virtual_display(*dir);
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  }
  static void TearDownTestSuite() {
    delete display;
    delete dir;
  }

  void SetUp() override {
    window_options o;
    o.width = o.height = side;
    o.hidden = true;
    o.vsync = false;
    window = std::make_unique<sdl_window>(o);
    ui = std::make_unique<ui_painter>(window->handle(), window->gl_context(),
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    renderer = std::make_unique<gl_renderer>(*window, ui.get());
    renderer->ground = engine::colour::black();
    rt.set_screen({side, side});
    rt.set_renderer(renderer.get());
  }
  void TearDown() override { rt.set_renderer(nullptr); }

  // Reads the back buffer after a frame; (0, 0) is the bottom left.
  rgb at(int x, int y) {
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
  }
  std::vector<unsigned char> picture() {
    std::vector<unsigned char> all(side * side * 4);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    return all;
  }
  // The strongest channel of a pixel, for colour checks under the renderer's light.
  static char hue(rgb c) {
    if (c.r < 60 && c.g < 60 && c.b < 60) return '.';
    if (c.r > 150 && c.g > 150 && c.b < 80) return 'y';
    if (c.r >= c.g && c.r >= c.b) return 'r';
    return c.g >= c.b ? 'g' : 'b';
  }

  engine::scene_object& box(engine::scene& s, const char* name, engine::vector3 where, engine::colour c) {
    engine::scene_object& o = s.create_object(name);
    o.set_position(where);
    o.set_local_scale({20.0f, 1.0f, 20.0f});
    o.add_component<engine::mesh_filter>().shared_mesh = engine::make_box_mesh();
    o.add_component<engine::mesh_renderer>().shared_material = std::make_shared<engine::material>(engine::material{name, c});
    return o;
  }

  // A flat rectangle at height `y` from (x0, z0) to (x1, z1), its normals down as the strips' are.
  engine::scene_object& strip(engine::scene& s, const char* name, float y, float x0, float z0, float x1, float z1,
                              engine::colour c) {
    engine::scene_object& o = s.create_object(name);
    auto m = std::make_shared<engine::mesh>();
    m->vertices = {{x0, y, z0}, {x1, y, z0}, {x0, y, z1}, {x1, y, z1}};
    m->normals.assign(4, {0.0f, -1.0f, 0.0f});
    m->triangles = {0, 2, 1, 2, 3, 1};
    o.add_component<engine::mesh_filter>().shared_mesh = m;
    o.add_component<engine::mesh_renderer>().shared_material = std::make_shared<engine::material>(engine::material{name, c});
    return o;
  }

  static inline test::scratch_dir* dir = nullptr;
  static inline test::virtual_display* display = nullptr;
  std::unique_ptr<sdl_window> window;
  std::unique_ptr<ui_painter> ui;
  std::unique_ptr<gl_renderer> renderer;
  engine::runtime rt;
};

TEST_F(gl_renderer_test, draws_meshes_lines_and_ui_through_the_main_camera) {
  rt.register_scene("test", 0, [this](engine::scene& s, engine::runtime&) {
    engine::scene_object& eye = s.create_object("eye");
    eye.set_position({0.0f, 100.0f, 0.0f});
    eye.set_euler_angles({90.0f, 0.0f, 0.0f});  // straight down, north up the screen
    eye.add_component<engine::camera>().main = true;
    box(s, "red", {0.0f, 0.0f, 0.0f}, engine::colour::red());
    box(s, "green", {35.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f});  // east: right of the middle
    engine::scene_object& line = s.create_object("line");
    auto& l = line.add_component<engine::line_renderer>();
    l.positions = {{-50.0f, 1.0f, 40.0f}, {50.0f, 1.0f, 40.0f}};  // north: above the middle
    l.set_width(6.0f, 6.0f);
    l.start_colour = l.end_colour = {1.0f, 1.0f, 0.0f, 1.0f};
    engine::scene_object& bar = s.create_object("bar");
    auto& image = bar.add_component<engine::image>();
    image.tint = {0.0f, 0.0f, 1.0f, 1.0f};
    image.fill_amount = 0.5f;
    image.rect = {{0.5f, 0.0f}, {0.0f, 20.0f}, {100.0f, 20.0f}};  // a bar along the bottom, half filled
    auto& faded = bar.add_component<engine::text_label>();
    faded.text = "hidden";
    s.create_object("group").add_component<engine::canvas_group>().alpha = 0.0f;
  });
  rt.load_scene_now(0);
  rt.step(0.02f);

  EXPECT_EQ(hue(at(100, 100)), 'r');
  EXPECT_EQ(hue(at(100 + 60, 100)), 'g');
  EXPECT_EQ(hue(at(100 - 60, 100)), '.');
  EXPECT_EQ(hue(at(100, 100 + 69)), 'y');
  EXPECT_EQ(hue(at(60, 20)), 'b');   // the filled half of the bar
  EXPECT_EQ(hue(at(140, 20)), '.');  // the empty half
  EXPECT_EQ(renderer->meshes().batched_meshes(), 0u);

  // Held still, the boxes are merged: the same picture with fewer draw calls.
  const std::vector<unsigned char> before = picture();
  const int draws_before = renderer->last_draw_calls();
  rt.run_frames(mesh_painter::settle_frames + 1, 0.02f);
  EXPECT_EQ(renderer->meshes().batched_meshes(), 2u);
  EXPECT_EQ(picture(), before);
  EXPECT_LE(renderer->last_draw_calls(), draws_before);

  // A merged mesh that moves leaves its batch and is drawn where it now is.
  rt.find_object("green")->set_position({-35.0f, 0.0f, 0.0f});
  rt.step(0.02f);
  EXPECT_EQ(hue(at(100 + 60, 100)), '.');
  EXPECT_EQ(hue(at(100 - 60, 100)), 'g');
  EXPECT_EQ(renderer->meshes().batched_meshes(), 1u);

  // Hidden objects are not drawn, merged or not.
  rt.find_object("red")->set_active(false);
  rt.step(0.02f);
  EXPECT_EQ(hue(at(100, 100)), '.');
}

TEST_F(gl_renderer_test, static_meshes_are_merged_at_once_and_still_hide_and_show) {
  engine::scene_object* road = nullptr;
  rt.register_scene("static", 0, [&](engine::scene& s, engine::runtime&) {
    engine::scene_object& eye = s.create_object("eye");
    eye.set_position({0.0f, 100.0f, 0.0f});
    eye.set_euler_angles({90.0f, 0.0f, 0.0f});
    eye.add_component<engine::camera>().main = true;
    road = &strip(s, "road", 0.1f, -20.0f, -20.0f, 20.0f, 20.0f, engine::colour::red());
    road->get_component<engine::mesh_renderer>()->is_static = true;
    box(s, "green", {35.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
  });
  rt.load_scene_now(0);
  struct step {
    const char* what;
    bool road_shown;
    char middle;  // what the middle of the screen shows afterwards
  };
  for (const step st : {step{"first frame", true, 'r'}, step{"hidden", false, '.'}, step{"still hidden", false, '.'},
                        step{"shown again", true, 'r'}, step{"held", true, 'r'}}) {
    SCOPED_TRACE(st.what);
    road->set_active(st.road_shown);
    rt.step(0.02f);
    EXPECT_EQ(hue(at(100, 100)), st.middle);
    EXPECT_EQ(hue(at(100 + 60, 100)), 'g');
    // The static strip is merged from the first frame it is shown; the box only once it held still.
    EXPECT_EQ(renderer->meshes().batched_meshes(), st.road_shown ? 1u : 0u);
  }
}

TEST_F(gl_renderer_test, labels_in_the_world_hang_at_their_object) {
  rt.register_scene("labels", 0, [](engine::scene& s, engine::runtime&) {
    engine::scene_object& eye = s.create_object("eye");
    eye.set_position({0.0f, 100.0f, 0.0f});
    eye.set_euler_angles({90.0f, 0.0f, 0.0f});
    eye.add_component<engine::camera>().main = true;
    engine::scene_object& tag = s.create_object("tag");
    tag.set_position({-40.0f, 0.0f, -40.0f});  // south-west: the lower left of the screen
    auto& label = tag.add_component<engine::text_label>();
    label.text = "WWWW";
    label.font_size = 30.0f;
    label.in_world = true;
  });
  rt.load_scene_now(0);
  rt.step(0.02f);
  int lit = 0;
  for (int y = 30; y < 80; ++y)
    for (int x = 30; x < 80; ++x) lit += hue(at(x, y)) == 'r' ? 1 : 0;  // white text counts as red here
  EXPECT_GT(lit, 20);
  // Behind the camera it is not drawn at all.
  rt.find_object("tag")->set_position({-40.0f, 200.0f, -40.0f});
  rt.step(0.02f);
  lit = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) lit += hue(at(x, y)) == 'r' ? 1 : 0;
  EXPECT_EQ(lit, 0);
}

TEST_F(gl_renderer_test, labels_in_the_world_go_under_the_pop_ups_shown_over_them) {
  struct placing {
    const char* name;
    int index;
    engine::vector3 building;  // where the building stands; the camera looks straight down at the middle
    bool label_beside_panel;
  };
  // The building is made after the pop-up, as the game's buildings are; its label must still not
  // cross the pop-up, while beside it the label shows.
  for (const placing p : {placing{"under", 0, {0.0f, 0.0f, 0.0f}, false}, placing{"beside", 1, {-40.0f, 0.0f, -40.0f}, true}}) {
    SCOPED_TRACE(p.name);
    rt.register_scene(p.name, p.index, [&](engine::scene& s, engine::runtime&) {
      engine::scene_object& eye = s.create_object("eye");
      eye.set_position({0.0f, 100.0f, 0.0f});
      eye.set_euler_angles({90.0f, 0.0f, 0.0f});
      eye.add_component<engine::camera>().main = true;
      // A pop-up in the middle of the screen with a yellow line of its own text.
      engine::scene_object& popup = s.create_object("popup");
      auto& panel = popup.add_component<engine::image>();
      panel.tint = {0.0f, 0.0f, 1.0f, 1.0f};
      panel.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 90.0f}};
      auto& text = s.create_object("popup_text", &popup).add_component<engine::text_label>();
      text.text = "OK";
      text.font_size = 24.0f;
      text.tint = {1.0f, 1.0f, 0.0f, 1.0f};
      text.rect = {{0.5f, 0.5f}, {0.0f, 25.0f}, {100.0f, 30.0f}};
      // The building's count label hangs at it, green: no colour of the pop-up or its text's edges.
      engine::scene_object& building = s.create_object("building");
      building.set_position(p.building);
      auto& count = s.create_object("count", &building).add_component<engine::text_label>();
      count.text = "WWWW";
      count.font_size = 30.0f;
      count.tint = {0.0f, 1.0f, 0.0f, 1.0f};
      count.in_world = true;
    });
    rt.load_scene_now(p.name);
    rt.step(0.02f);
    // The pop-up spans x 45..155 and y 55..145; its own text lies in its upper part.
    int panel_blue = 0, panel_green = 0, panel_yellow = 0;
    for (int y = 58; y < 143; ++y)
      for (int x = 48; x < 153; ++x) {
        const char h = hue(at(x, y));
        panel_blue += h == 'b' ? 1 : 0;
        panel_green += h == 'g' ? 1 : 0;
        panel_yellow += h == 'y' ? 1 : 0;
      }
    EXPECT_EQ(panel_green, 0) << "the label crosses the pop-up";
    EXPECT_GT(panel_yellow, 20) << "the pop-up's own text is drawn over it";
    EXPECT_GT(panel_blue, 105 * 85 * 3 / 4);
    int lit_beside = 0;
    for (int y = 20; y < 50; ++y)
      for (int x = 20; x < 80; ++x) lit_beside += hue(at(x, y)) == 'g' ? 1 : 0;
    EXPECT_EQ(lit_beside > 20, p.label_beside_panel);
  }
}

TEST_F(gl_renderer_test, edges_are_smoothed_so_that_thin_far_strips_stay_whole) {
  struct smoothing {
    int samples;
    bool whole;  // every column the strip crosses keeps some of its light
    bool partial;  // edge pixels show it in part, by how much of each it covers
  };
  // Four samples where the GL offers them; without, drawn straight to the window, all or nothing.
  for (const smoothing c : {smoothing{4, true, true}, smoothing{0, false, false}}) {
    SCOPED_TRACE(c.samples);
    rt.set_renderer(nullptr);
    renderer = std::make_unique<gl_renderer>(*window, ui.get(), c.samples);
    renderer->ground = engine::colour::black();
    rt.set_renderer(renderer.get());
    const std::string name = "thin" + std::to_string(c.samples);
    rt.register_scene(name, c.samples, [this](engine::scene& s, engine::runtime&) {
      engine::scene_object& eye = s.create_object("eye");
      eye.set_position({0.0f, 100.0f, 0.0f});
      eye.set_euler_angles({90.0f, 0.0f, 0.0f});
      eye.add_component<engine::camera>().main = true;
      // A slanted strip about half a pixel wide: without smoothing it breaks into dashes.
      engine::scene_object& o = strip(s, "thin", 0.1f, -40.0f, -0.15f, 40.0f, 0.15f, engine::colour::white());
      o.set_euler_angles({0.0f, 20.0f, 0.0f});
    });
    rt.load_scene_now(name);
    rt.step(0.02f);
    EXPECT_EQ(renderer->samples(), c.samples);
    int lit_columns = 0, partial = 0;
    for (int x = 40; x < 160; ++x) {
      bool lit = false;
      for (int y = 0; y < side; ++y) {
        const rgb px = at(x, y);
        lit = lit || px.r > 20;
        partial += px.r > 20 && px.r < 230 ? 1 : 0;
      }
      lit_columns += lit ? 1 : 0;
    }
    EXPECT_GT(lit_columns, 0) << "the strip is drawn";
    if (c.whole) {
      EXPECT_EQ(lit_columns, 120);
    }
    EXPECT_EQ(partial > 60, c.partial) << partial;
  }
}

TEST_F(gl_renderer_test, rings_at_the_strips_height_are_drawn_over_them_in_both_views) {
  struct view {
    const char* name;
    int index;
    engine::vector3 eye;
    float pitch;
  };
  // Straight down, and low from the south as the game's low view looks.
  for (const view v : {view{"down", 0, {0.0f, 100.0f, 0.0f}, 90.0f}, view{"low", 1, {0.0f, 25.0f, -54.0f}, 25.0f}}) {
    SCOPED_TRACE(v.name);
    rt.register_scene(v.name, v.index, [&](engine::scene& s, engine::runtime&) {
      engine::scene_object& eye = s.create_object("eye");
      eye.set_position(v.eye);
      eye.set_euler_angles({v.pitch, 0.0f, 0.0f});
      eye.add_component<engine::camera>().main = true;
      // A road running north at 0.1, an outline running east at 0.2, and a post standing up.
      strip(s, "road", 0.1f, -3.0f, -30.0f, 3.0f, 30.0f, {0.5f, 0.5f, 0.5f, 1.0f});
      strip(s, "outline", 0.2f, -30.0f, 10.0f, 30.0f, 18.0f, {1.0f, 0.0f, 0.0f, 1.0f});
      engine::scene_object& post = box(s, "post", {15.0f, 0.0f, -8.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
      post.set_local_scale({4.0f, 30.0f, 4.0f});
      // The ring's line at the road's height, crossing the road, the outline and the post's foot.
      auto& l = s.create_object("ring").add_component<engine::line_renderer>();
      l.positions = {{-20.0f, 0.1f, -8.0f}, {20.0f, 0.1f, -8.0f}, {20.0f, 0.1f, 12.0f}, {-20.0f, 0.1f, 12.0f}};
      l.loop = true;
      l.set_width(1.5f, 1.5f);
      l.start_colour = l.end_colour = {0.0f, 0.0f, 1.0f, 1.0f};
    });
    rt.load_scene_now(v.name);
    rt.step(0.02f);
    const engine::camera& camera = *rt.find_object("eye")->get_component<engine::camera>();
    const auto seen = [&](engine::vector3 where) {
      const engine::vector3 p = camera.world_to_screen_point(where);
      return hue(at(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    EXPECT_EQ(seen({0.0f, 0.1f, -8.0f}), 'b') << "where the ring crosses the road";
    EXPECT_EQ(seen({-10.0f, 0.2f, 12.0f}), 'b') << "where the ring crosses the outline";
    EXPECT_EQ(seen({-10.0f, 0.2f, 16.5f}), 'r') << "the outline beside the ring";
    EXPECT_EQ(seen({0.0f, 0.1f, 0.0f}), 'r') << "the road inside the ring (grey counts as red here)";
    EXPECT_EQ(seen({-20.0f, 0.1f, 2.0f}), 'b') << "the ring on bare ground";
    // What stands up still hides it: from above the post's top, from the south its front.
    EXPECT_EQ(seen({15.0f, 0.1f, -8.0f}), 'g') << "the ring behind the post";
  }
}

}  // namespace
}  // namespace vantorel::platform
