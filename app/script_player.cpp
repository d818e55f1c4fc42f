/*
 * Works through a list of actions as a small state machine called once per frame. before_frame
 * waits until the current action is due, then calls advance, which does one frame's share and
 * answers true when the action is over. An action that ends at once lets the next one start in the
 * same frame, while touches, drags and presses hold the list until a later call. The index, start
 * time and step count carry this state between frames. A failure, a quit or the end of the list
 * sets finished_, after which no further action starts.
 */
#include "app/script_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "platform/location/key_walking_location.hpp"

namespace vantorel::app {

namespace {

using kind = script_action::kind;

engine::touch finger(engine::touch_phase phase, engine::vector2 at, engine::vector2 moved = {}) {
  engine::touch t;
  t.finger_id = 0;
  t.phase = phase;
  t.position = at;
  t.delta_position = moved;
  return t;
}

std::string seconds_text(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

}  // namespace

script_player::script_player(play_script script, engine::runtime& rt, platform::key_walking_location* walker)
    : script_(std::move(script)), rt_(rt), walker_(walker) {}

void script_player::before_frame(int frame, double elapsed) {
  while (!finished_ && next_ < script_.actions.size()) {
    const script_action& a = script_.actions[next_];
    // A due time already past does not matter: an action set for frame 50 but reached at frame 80
    // runs at 80, since the order of the list comes first.
    if (a.at_frame && frame < *a.at_frame) return;
    if (a.at_seconds && elapsed < *a.at_seconds) return;
    // The start is noted once the action is due, not when the one before it ended, so a wait's
    // time and limit count from here.
    if (!started_) {
      started_ = true;
      started_at_ = elapsed;
      steps_ = 0;
    }
    if (!advance(a, frame, elapsed)) return;
    started_ = false;
    ++next_;
  }
  finished_ = true;
}

bool script_player::advance(const script_action& a, int frame, double elapsed) {
  const std::string where = "Script line " + std::to_string(a.line) + ": ";
  // Is 0 in the call that starts the action.
  const int step = steps_++;
  switch (a.what) {
    case kind::press: {
      // A press has its frame, as a finger's would: what it opens starts before the next action,
      // so a button it shows is never pressed before that button's panel has started.
      if (step > 0) return true;
      if (rt_.active_scene() != nullptr)
        for (engine::button* b : rt_.current().find_components<engine::button>()) {
          if (b->label != a.text || !b->interactable) continue;
          rt_.log().log(where + "press \"" + a.text + "\" at frame " + std::to_string(frame));
          b->press();
          return false;
        }
      // The true returned after a failure does not start the next action, as finished_ ends the
      // loop in before_frame.
      fail(a, "no button \"" + a.text + "\" to press at frame " + std::to_string(frame));
      return true;
    }
    case kind::type: {
      engine::text_entry* entry = entry_for(a.target);
      if (entry == nullptr) {
        fail(a, a.target.empty() ? "no text entry is shown to type into"
                                 : "no text entry named \"" + a.target + "\" is shown");
        return true;
      }
      entry->text += a.text;
      // A keyboard stops at the entry's limit too.
      if (entry->character_limit > 0 && entry->text.size() > static_cast<std::size_t>(entry->character_limit))
        entry->text.resize(static_cast<std::size_t>(entry->character_limit));
      focused_ = entry;
      return true;
    }
    case kind::touch: {
      // Down in one frame, up in the next; the action ends once the frame of the lift has run.
      const engine::vector2 at{static_cast<float>(a.numbers[0]), static_cast<float>(a.numbers[1])};
      // The third call, step 2, sets no touch and just reports the end, so the next action can
      // start in that frame.
      if (step < 2) rt_.input().set_touches({finger(step == 0 ? engine::touch_phase::began : engine::touch_phase::ended, at)});
      return step == 2;
    }
    case kind::drag: {
      const engine::vector2 from{static_cast<float>(a.numbers[0]), static_cast<float>(a.numbers[1])};
      const engine::vector2 to{static_cast<float>(a.numbers[2]), static_cast<float>(a.numbers[3])};
      // The finger's place after k of the drag's frames: from x 0 to 100 over 4 frames it is at
      // 25, 50, 75 and 100, moving 25 each time. A drag of 0 frames goes from down to up without
      // calling this, so nothing is divided by zero.
      const auto along = [&](int k) {
        const float f = static_cast<float>(k) / static_cast<float>(a.frames);
        return engine::vector2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      };
      if (step == 0) {
        rt_.input().set_touches({finger(engine::touch_phase::began, from)});
      } else if (step <= a.frames) {
        const engine::vector2 now = along(step), before = along(step - 1);
        rt_.input().set_touches({finger(engine::touch_phase::moved, now, {now.x - before.x, now.y - before.y})});
      } else if (step == a.frames + 1) {
        rt_.input().set_touches({finger(engine::touch_phase::ended, to)});
      } else {
        return true;
      }
      return false;
    }
    case kind::location:
      walker_->move_to(a.numbers[0], a.numbers[1]);
      return true;
    case kind::walk:
      walker_->walk(a.numbers[0], a.numbers[1]);
      return true;
    case kind::screenshot:
      // Asked before this frame; written once it is drawn, so the action ends before the next one.
      if (step == 0) screenshot_ = a.text;
      return step == 1;
    case kind::wait:
      // A wait of 2 s begun at 10 s ends in the first frame with 12 s or more elapsed; a wait of 0
      // ends at once.
      return elapsed - started_at_ >= a.numbers[0];
    case kind::wait_text:
    case kind::wait_log: {
      const bool seen = a.what == kind::wait_text ? shows_text(a.text) : rt_.log().mentions(a.text);
      // Looked for before the limit is checked, so a text that turns up in the very frame the
      // limit passes still counts.
      if (seen) {
        rt_.log().log(where + "saw \"" + a.text + "\" after " + seconds_text(elapsed - started_at_) + " s");
        return true;
      }
      if (elapsed - started_at_ > a.limit_seconds) {
        fail(a, std::string(a.what == kind::wait_text ? "no label or button showed \"" : "no log line held \"") + a.text +
                    "\" within " + seconds_text(a.limit_seconds) + " s");
        return true;
      }
      return false;
    }
    case kind::quit:
      finished_ = true;
      return true;
  }
  return true;
}

bool script_player::shows_text(const std::string& text) const {
  if (rt_.active_scene() == nullptr) return false;
  for (const engine::text_label* l : rt_.current().find_components<engine::text_label>())
    if (l->text.find(text) != std::string::npos) return true;
  for (const engine::button* b : rt_.current().find_components<engine::button>())
    if (b->label.find(text) != std::string::npos) return true;
  return false;
}

engine::text_entry* script_player::entry_for(const std::string& target) {
  if (rt_.active_scene() == nullptr) return nullptr;
  const std::vector<engine::text_entry*> shown = rt_.current().find_components<engine::text_entry>();
  // focused_ may point to an entry that is gone by now, so its address is looked up among the
  // shown ones before it is handed out.
  if (target.empty()) {
    // The entry typed into last, while it is still shown; else the first one.
    if (std::find(shown.begin(), shown.end(), focused_) != shown.end()) return focused_;
    return shown.empty() ? nullptr : shown.front();
  }
  for (engine::text_entry* e : shown)
    if (e->owner().name() == target || e->placeholder == target) return e;
  return nullptr;
}

void script_player::fail(const script_action& a, const std::string& why) {
  failure_ = "script line " + std::to_string(a.line) + ": " + why;
  rt_.log().error(failure_);
  finished_ = true;
}

std::optional<std::filesystem::path> script_player::take_screenshot_request() {
  std::optional<std::filesystem::path> file;
  file.swap(screenshot_);
  return file;
}

void script_player::cut_short(const std::string& why) {
  // A script that already ended or failed keeps its own result, so a late call changes nothing.
  if (finished_) return;
  finished_ = true;
  const int line = next_ < script_.actions.size() ? script_.actions[next_].line : 0;
  failure_ = "the run ended (" + why + ") before the script did, at its line " + std::to_string(line);
  rt_.log().error(failure_);
}

}  // namespace vantorel::app
