// The player's progress on screen: the level rise with the box it shows, the badges panel with
// the ten achievements and their pop-ups, and the hacker button offered from level 7.
#pragma once

#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "scenes/level_texts.hpp"

namespace vantorel::scenes {

// `level_label` is the header's level, which a rise sets; `empire_names` are the level text boxes'
// labels, which it fills with the empire's name.
void make_progress_panels(engine::scene& s, engine::text_label& level_label, const empire_name_labels& empire_names);

}  // namespace vantorel::scenes
