// The script file reader on any text: actions whose times, frames, numbers and limits are finite
// and in their ranges, each with as many numbers as it takes, or std::invalid_argument naming the
// line, never another failure.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/play_script.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using vantorel::app::script_action;

std::size_t numbers_taken(script_action::kind what) {
  switch (what) {
    case script_action::kind::touch:
    case script_action::kind::location:
    case script_action::kind::walk: return 2;
    case script_action::kind::drag: return 4;
    case script_action::kind::wait: return 1;
    default: return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantorel::app::play_script script;
  try {
    script = vantorel::app::parse_play_script(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::invalid_argument& e) {
    FUZZ_CHECK(std::string(e.what()).rfind("script line ", 0) == 0);
    return 0;
  }
  int previous_line = 0;
  for (const script_action& a : script.actions) {
    FUZZ_CHECK(a.line > previous_line);
    previous_line = a.line;
    FUZZ_CHECK(!(a.at_frame && a.at_seconds));
    if (a.at_frame) FUZZ_CHECK(*a.at_frame >= 1);
    if (a.at_seconds) FUZZ_CHECK(std::isfinite(*a.at_seconds) && *a.at_seconds >= 0.0);
    FUZZ_CHECK(a.numbers.size() == numbers_taken(a.what));
    for (const double n : a.numbers) FUZZ_CHECK(std::isfinite(n));
    FUZZ_CHECK(std::isfinite(a.limit_seconds) && a.limit_seconds >= 0.0);
    FUZZ_CHECK(a.frames >= 1);
    if (a.what == script_action::kind::location) {
      FUZZ_CHECK(a.numbers[0] >= -85.0 && a.numbers[0] <= 85.0);
      FUZZ_CHECK(a.numbers[1] >= -180.0 && a.numbers[1] <= 180.0);
    }
    if (a.what == script_action::kind::wait) FUZZ_CHECK(a.numbers[0] >= 0.0);
  }
  return 0;
}
