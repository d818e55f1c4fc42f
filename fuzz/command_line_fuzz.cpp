// The command line reader on any words (the input split at NUL bytes): options whose numbers are
// in their ranges, or an exit code with a message, never a crash or an uncaught throw. Reading
// only looks at files (the data folder, a script), it writes none; words that could name a file
// outside the working folder are left out, as a device such as /dev/zero would be read forever.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program_options.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantorel::app;
  std::vector<std::string> words = {"vantorel"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  for (const std::string& w : words)
    if (w.find('/') != std::string::npos && (w.find("..") != std::string::npos || w.find(":/") != std::string::npos ||
                                             w.front() == '/' || w.find("=/") != std::string::npos))
      return 0;
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  const auto environment = [](const char* name) -> const char* {
    return std::string(name) == "HOME" ? "/nonexistent-home" : nullptr;
  };
  const parsed_command_line parsed = parse_command_line(static_cast<int>(argv.size()), argv.data(), environment);
  if (!parsed.options) {
    FUZZ_CHECK(!parsed.message.empty());
    return 0;
  }
  FUZZ_CHECK(parsed.exit_code == 0);
  const program_options& o = *parsed.options;
  if (o.frames) FUZZ_CHECK(*o.frames >= 1 && *o.frames <= 100000000);
  if (o.dt) FUZZ_CHECK(std::isfinite(*o.dt) && *o.dt >= 0.0001f && *o.dt <= 1.0f);
  FUZZ_CHECK(o.width >= 100 && o.width <= 8192 && o.height >= 100 && o.height <= 8192);
  for (const scripted_press& p : o.presses) FUZZ_CHECK(!p.label.empty() && p.frame >= 1);
  if (o.headless) FUZZ_CHECK(!o.screenshot && (o.frames || o.script));
  if (o.location.latitude) FUZZ_CHECK(*o.location.latitude >= -90.0 && *o.location.latitude <= 90.0);
  if (o.location.longitude) FUZZ_CHECK(*o.location.longitude >= -180.0 && *o.location.longitude <= 180.0);
  return 0;
}
