/*
 * Lays out the scene in which the player enters three names, and wires it to the script that
 * handles them. The panel is made first, then the script on the panel's own object; each text
 * entry, the prompt and the submit button are made after it and connected to it. The layout code
 * reads none of the names itself: a press on submit goes straight to user_data.
 */
#include "scenes/account_form.hpp"

#include <string>

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/save/user_data.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

// The form: 410 wide fits a 450-pixel phone; 540 high leaves room above and below on 800.
constexpr engine::vector2 form_size{style::panel_width, 540.0f};
constexpr float entry_height = 48.0f;
constexpr float caption_height = 26.0f;
// Longer names would not fit on the level texts and panels that show them.
constexpr int longest_name = 24;

// Stacks a caption and its entry from y downwards. With y at 96 the caption covers 96 to 122 and
// the entry 124 to 172, which leaves 14 before the next caption at 186.
engine::text_entry& add_entry(engine::scene& s, engine::scene_object& form, const std::string& name,
                              const std::string& caption, const std::string& placeholder, float y) {
  style::add_text(s, form, name + "_caption", caption, y, caption_height, style::body_size, style::colours::title);
  auto& entry = s.create_object(name, &form).add_component<engine::text_entry>();
  entry.rect = style::inside(style::panel_rect(form), style::margin, y + caption_height + 2.0f,
                             {form_size.x - 2.0f * style::margin, entry_height});
  entry.placeholder = placeholder;
  entry.character_limit = longest_name;
  entry.font_size = 22.0f;
  return entry;
}

void build(engine::scene& s, engine::runtime&) {
  s.create_object("main_camera").add_component<engine::camera>().main = true;

  engine::scene_object& form =
      style::make_panel(s, "account_form", {{0.5f, 0.5f}, {0.0f, 0.0f}, form_size}, "Found your empire");
  style::add_text(s, form, "account_form_intro", "Name yourself, your empire and its capital.", 54.0f, 28.0f,
                  style::small_size)
      .centred = true;

  auto& script = form.add_component<game::user_data>();
  script.entered_user_name = &add_entry(s, form, "user_name", "Your name", "e.g. Ana", 96.0f);
  script.entered_empire_name = &add_entry(s, form, "empire_name", "Your empire", "e.g. Vantoria", 186.0f);
  script.entered_capital_name = &add_entry(s, form, "capital_name", "Its capital", "e.g. Kirchberg", 276.0f);

  auto& prompt = style::add_text(s, form, "set_fields", account_form_text::prompt, 370.0f, 56.0f, style::body_size,
                                 style::colours::pawn);
  prompt.centred = true;
  // The prompt starts hidden. The script is given the owning object and not the label, because
  // showing and hiding work on the object.
  prompt.owner().set_active(false);
  script.set_fields = &prompt.owner();

  const engine::vector2 submit_size{260.0f, style::button_height};
  // Centred by halving the spare width: (410 - 260) / 2 starts the button at 75.
  auto& submit = style::add_button(s, form, "submit", account_form_text::submit, (form_size.x - submit_size.x) * 0.5f,
                                   form_size.y - submit_size.y - style::margin, submit_size, style::colours::confirm);
  submit.bind(&script, &game::user_data::submit_data);
}

}  // namespace

void register_account_form(engine::runtime& rt) { rt.register_scene("account_form", account_form_index, build); }

}  // namespace vantorel::scenes
