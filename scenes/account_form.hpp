// The account form (build index 0, "account_form"): three names, a submit button and the prompt
// shown when a name is too short. A returning player, whose save file exists, never sees it.
#pragma once

#include "engine/runtime.hpp"

namespace vantorel::scenes {

inline constexpr int account_form_index = 0;

// The form's labels, the player presses and types into them.
namespace account_form_text {
inline constexpr const char* submit = "Found my empire";
inline constexpr const char* prompt = "Every name needs at least 2 characters.";
}  // namespace account_form_text

void register_account_form(engine::runtime& rt);

}  // namespace vantorel::scenes
