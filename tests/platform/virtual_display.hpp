// An X server of its own for a test (Xvfb on a display it picks itself), ended with the helper.
#pragma once

#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/platform/child_process.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::test {

class virtual_display {
public:
  explicit virtual_display(const scratch_dir& dir)
      : out_((dir / "xvfb.out").string()),
        server_({"Xvfb", "-displayfd", "1", "-screen", "0", "640x960x24", "-nolisten", "tcp"}, out_) {
    for (int i = 0; i < 500 && number_.empty(); ++i) {
      usleep(20000);
      // The server's warnings share the output with the number: take the first line of digits only.
      std::istringstream said(read_text(out_));
      for (std::string line; number_.empty() && std::getline(said, line) && !said.eof();)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) number_ = line;
    }
    if (number_.empty()) throw std::runtime_error("Xvfb did not start: " + read_text(out_));
  }
  // As DISPLAY wants it, e.g. ":1".
  std::string name() const { return ":" + number_; }

private:
  std::string out_;
  child_process server_;
  std::string number_;
};

}  // namespace vantorel::test
