// The vantorel program: reads the command line and plays, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/game_session.hpp"
#include "app/headless_loop.hpp"
#include "app/program_options.hpp"
#include "app/window_loop.hpp"

int main(int argc, char** argv) {
  using namespace vantorel::app;
  const parsed_command_line parsed = parse_command_line(argc, argv, [](const char* name) { return std::getenv(name); });
  if (!parsed.options) {
    // Without options the message is the whole result: help and version text, with code 0, go to
    // standard output, errors to standard error.
    std::fputs(parsed.message.c_str(), parsed.exit_code == 0 ? stdout : stderr);
    std::fputs("\n", parsed.exit_code == 0 ? stdout : stderr);
    return parsed.exit_code;
  }
  try {
    // Building the session throws when the offline map cannot be read; that ends below with code
    // 1.
    game_session session(*parsed.options);
    return parsed.options->headless ? run_headless(session, *parsed.options) : run_window(session, *parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantorel: %s\n", e.what());
    return 1;
  }
}
