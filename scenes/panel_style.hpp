// The one look every panel of the game shares: a rounded dark background with a title, body text,
// buttons, a close button and pop-ups, with one colour per resource. Sizes hold up on a 450×800
// phone and a 1280×800 window, and every button is big enough for a fingertip.
//
// A panel is an object with a background image; what is put on it becomes its child, placed from
// the panel's top left corner in pixels, so it hides, fades and slides with the panel and is drawn
// over it.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/colour.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::scenes::panel_style {

namespace colours {
inline constexpr engine::colour background{0.07f, 0.10f, 0.17f, 0.94f};
inline constexpr engine::colour edge{0.42f, 0.58f, 0.86f, 1.0f};
inline constexpr engine::colour title{1.00f, 0.85f, 0.42f, 1.0f};
inline constexpr engine::colour body{0.92f, 0.94f, 0.97f, 1.0f};
inline constexpr engine::colour button{0.22f, 0.40f, 0.66f, 1.0f};
inline constexpr engine::colour confirm{0.18f, 0.52f, 0.28f, 1.0f};
inline constexpr engine::colour close{0.66f, 0.20f, 0.22f, 1.0f};
// The resources: pawns, food, coal, gears.
inline constexpr engine::colour pawn{0.98f, 0.55f, 0.48f, 1.0f};
inline constexpr engine::colour food{0.50f, 0.86f, 0.36f, 1.0f};
inline constexpr engine::colour coal{0.72f, 0.74f, 0.84f, 1.0f};
inline constexpr engine::colour gears{0.96f, 0.78f, 0.22f, 1.0f};
}  // namespace colours

// The colour of a resource type ("pawn", "food", "coal", "gears"); throws for any other name.
engine::colour resource_colour(std::string_view resource);

// Text sizes in pixels.
inline constexpr float title_size = 26.0f;
inline constexpr float body_size = 20.0f;
inline constexpr float small_size = 16.0f;
// Buttons are at least this high (and wide): a fingertip on a phone.
inline constexpr float button_height = 52.0f;
inline constexpr float margin = 16.0f;
// A panel fits the 450 pixels of a narrow phone with room on both sides.
inline constexpr float panel_width = 410.0f;
inline constexpr float title_height = 40.0f;
inline constexpr float corner_radius = 12.0f;
// A pop-up's size, centred on the screen.
inline constexpr engine::vector2 popup_size{380.0f, 240.0f};

// A rect of `size` inside `panel`, its top left corner `x` right of and `y` below the panel's.
engine::ui_rect inside(const engine::ui_rect& panel, float x, float y, engine::vector2 size);

// A panel object at `rect` (shown; hide it if it starts closed) with its background and, unless
// `title` is empty, its title along the top.
engine::scene_object& make_panel(engine::scene& s, std::string name, const engine::ui_rect& rect, std::string_view title,
                                 engine::scene_object* parent = nullptr);
// The rect of a panel made by make_panel; throws for an object that is not one.
const engine::ui_rect& panel_rect(const engine::scene_object& panel);

// Body text on a panel: the text wraps in `width` (the panel's width less margins when 0).
engine::text_label& add_text(engine::scene& s, engine::scene_object& panel, std::string name, std::string text, float y,
                             float height, float size = body_size, engine::colour tint = colours::body, float x = margin,
                             float width = 0.0f);
// A button on a panel, with the click sound on its object (menu scripts play it before they act).
engine::button& add_button(engine::scene& s, engine::scene_object& panel, std::string name, std::string label,
                           float x, float y, engine::vector2 size, engine::colour tint = colours::button);
// A button on the screen itself, not on a panel, with the click sound.
engine::button& add_screen_button(engine::scene& s, std::string name, std::string label, const engine::ui_rect& rect,
                                  engine::colour tint = colours::button, engine::scene_object* parent = nullptr);
// The click sound every button carries.
engine::audio_source& add_click(engine::scene_object& object);
// A "Close" button along the bottom of the panel that hides `target` (the panel when null).
engine::button& add_close_button(engine::scene& s, engine::scene_object& panel, engine::scene_object* target = nullptr,
                                 std::string label = "Close");

// A pop-up: a hidden panel centred on the screen with a title, a message and an "OK" button that
// closes it.
engine::scene_object& make_popup(engine::scene& s, std::string name, std::string_view title, std::string message,
                                 engine::scene_object* parent = nullptr);

}  // namespace vantorel::scenes::panel_style
