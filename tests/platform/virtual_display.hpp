// An X server of its own for a test (Xvfb on a display it picks itself), ended with the helper.
#pragma once

#include <unistd.h>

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
      const std::string said = read_text(out_);
      if (said.find('\n') != std::string::npos) number_ = said.substr(0, said.find('\n'));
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
