/*
 * Parses a play script into a list of timed actions, checking each line as it is read. A line is
 * split into words, an optional "at" prefix is taken off, and the verb decides how many arguments
 * must follow and what they may hold. Actions are kept in file order. The first mistake throws
 * with its line number, so a script that is returned has passed all of its checks.
 */
#include "app/play_script.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/decimal_number.hpp"

namespace vantorel::app {

namespace {

using kind = script_action::kind;

// Does not return, so callers can use a value right after the check that guards it.
[[noreturn]] void fail(int line, const std::string& why) {
  throw std::invalid_argument("script line " + std::to_string(line) + ": " + why);
}

// Splits a line into words; double quotes keep spaces, \" and \\ stand for themselves, # starts a
// comment outside quotes.
std::vector<std::string> words_of(const std::string& text, int line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // The file is read in binary mode, so lines ending in CR LF still carry their '\r'; it counts
    // as a blank here.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Only a # that starts a word gets here: in a#b the unquoted loop below takes it as part of
      // the word.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        // A backslash before any other character is kept as it stands, so "maps\new" stays
        // unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          word += text[i + 1];
          i += 2;
        } else if (text[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += text[i++];
        }
      }
      if (!closed) fail(line, "a quote is not closed");
      // Pushed even when empty, so "" counts as an argument. The word ends at the closing quote:
      // "a"b gives the two words a and b.
      words.push_back(std::move(word));
    } else {
      std::string word;
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
      words.push_back(std::move(word));
    }
  }
  return words;
}

double number(const std::string& word, int line, const std::string& what) {
  // The command line's one number form ("12", "-3.5"; no ".5", no exponent), and its message.
  const auto value = engine::read_decimal(word);
  if (!value) fail(line, what + " must be " + std::string(engine::decimal_form) + ", not \"" + word + "\"");
  return *value;
}

double seconds(const std::string& word, int line) {
  const double s = number(word, line, "a time in seconds");
  if (s < 0.0) fail(line, "a time cannot be negative: \"" + word + "\"");
  return s;
}

// Reads a decimal and asks that it be whole, so "120.0" passes as 120 and "1.5" does not. The
// upper bound of 1e9 keeps the cast to int in range.
int whole(const std::string& word, int line, const std::string& what, int least) {
  const double v = number(word, line, what);
  if (v != std::floor(v) || v < least || v > 1e9) fail(line, what + " must be a whole number from " + std::to_string(least) + ", not \"" + word + "\"");
  return static_cast<int>(v);
}

void expect_count(const std::vector<std::string>& args, std::size_t least, std::size_t most, int line, const std::string& form) {
  if (args.size() < least || args.size() > most) fail(line, "expected " + form);
}

// "wait text TEXT [within S]" and "wait log TEXT [within S]".
void read_awaited(script_action& a, const std::vector<std::string>& args, int line, const std::string& form) {
  expect_count(args, 2, 4, line, form);
  // The count includes the word "text" or "log", so 2 is the plain form and 4 the one with a
  // limit; 3 would be "within" without its seconds.
  if (args.size() == 3) fail(line, "expected " + form);
  a.text = args[1];
  if (a.text.empty()) fail(line, "the awaited text is empty");
  if (args.size() == 4) {
    if (args[2] != "within") fail(line, "expected " + form);
    a.limit_seconds = seconds(args[3], line);
  }
}

script_action read_action(std::vector<std::string> words, int line) {
  script_action a;
  a.line = line;
  if (words[0] == "at") {
    if (words.size() < 3) fail(line, "expected \"at FRAME ACTION\" or \"at SECONDSs ACTION\"");
    const std::string& when = words[1];
    // A trailing s marks a time: "2s" sets at_seconds to 2, while "120" sets at_frame to 120.
    // back() needs a string that is not empty, hence the test before it.
    if (!when.empty() && when.back() == 's')
      a.at_seconds = seconds(when.substr(0, when.size() - 1), line);
    else
      a.at_frame = whole(when, line, "a frame", 1);
    // Drops "at" and its moment so that the verb comes first; the size check above makes sure one
    // is left.
    words.erase(words.begin(), words.begin() + 2);
  }
  const std::string verb = words[0];
  const std::vector<std::string> args(words.begin() + 1, words.end());
  if (verb == "press") {
    a.what = kind::press;
    expect_count(args, 1, 1, line, "press LABEL");
    a.text = args[0];
  } else if (verb == "type") {
    a.what = kind::type;
    expect_count(args, 1, 2, line, "type [ENTRY] TEXT");
    // With one argument the target stays empty and back() is that argument; with two, the first
    // names the entry and back() is the text.
    if (args.size() == 2) a.target = args[0];
    a.text = args.back();
  } else if (verb == "touch") {
    a.what = kind::touch;
    expect_count(args, 2, 2, line, "touch X Y");
    for (const auto& w : args) a.numbers.push_back(number(w, line, "a screen coordinate"));
  } else if (verb == "drag") {
    a.what = kind::drag;
    expect_count(args, 4, 5, line, "drag X1 Y1 X2 Y2 [FRAMES]");
    for (std::size_t i = 0; i < 4; ++i) a.numbers.push_back(number(args[i], line, "a screen coordinate"));
    if (args.size() == 5) a.frames = whole(args[4], line, "the frames of a drag", 1);
  } else if (verb == "location") {
    a.what = kind::location;
    expect_count(args, 2, 2, line, "location LATITUDE LONGITUDE");
    const double lat = number(args[0], line, "a latitude");
    const double lon = number(args[1], line, "a longitude");
    if (lat < -85.0 || lat > 85.0) fail(line, "a latitude lies from -85 to 85, not " + args[0]);
    if (lon < -180.0 || lon > 180.0) fail(line, "a longitude lies from -180 to 180, not " + args[1]);
    a.numbers = {lat, lon};
  } else if (verb == "walk") {
    a.what = kind::walk;
    expect_count(args, 2, 2, line, "walk EAST_METRES NORTH_METRES");
    for (const auto& w : args) a.numbers.push_back(number(w, line, "a distance in metres"));
    if (std::abs(a.numbers[0]) > 100000.0 || std::abs(a.numbers[1]) > 100000.0) fail(line, "a walk goes at most 100 km at once");
  } else if (verb == "screenshot") {
    a.what = kind::screenshot;
    expect_count(args, 1, 1, line, "screenshot FILE");
    a.text = args[0];
    if (a.text.empty()) fail(line, "the screenshot needs a file name");
  } else if (verb == "wait") {
    // A "wait" with no arguments falls through to the last branch, where expect_count reports it.
    if (!args.empty() && args[0] == "text") {
      a.what = kind::wait_text;
      read_awaited(a, args, line, "wait text TEXT [within SECONDS]");
    } else if (!args.empty() && args[0] == "log") {
      a.what = kind::wait_log;
      read_awaited(a, args, line, "wait log TEXT [within SECONDS]");
    } else {
      a.what = kind::wait;
      expect_count(args, 1, 1, line, "wait SECONDS, wait text TEXT or wait log TEXT");
      a.numbers = {seconds(args[0], line)};
    }
  } else if (verb == "quit") {
    a.what = kind::quit;
    expect_count(args, 0, 0, line, "quit alone");
  } else {
    fail(line, "unknown action \"" + verb + "\" (press, type, touch, drag, location, walk, screenshot, wait, quit)");
  }
  return a;
}

}  // namespace

// The option parser asks this and the next question before the run, to refuse a script that the
// chosen location source or a headless run cannot serve.
bool play_script::moves_player() const {
  return std::any_of(actions.begin(), actions.end(),
                     [](const script_action& a) { return a.what == kind::location || a.what == kind::walk; });
}

bool play_script::takes_screenshots() const {
  return std::any_of(actions.begin(), actions.end(), [](const script_action& a) { return a.what == kind::screenshot; });
}

play_script parse_play_script(const std::string& text) {
  play_script script;
  std::istringstream lines(text);
  std::string line_text;
  int line = 0;
  while (std::getline(lines, line_text)) {
    // Counted before blank and comment lines are skipped, so messages give the line's place in the
    // file.
    ++line;
    std::vector<std::string> words = words_of(line_text, line);
    if (words.empty()) continue;
    script.actions.push_back(read_action(std::move(words), line));
  }
  return script;
}

play_script read_play_script(const std::filesystem::path& file) {
  std::error_code error;
  // Opening a directory as a stream can succeed on Linux and fail only on reading, so it is
  // refused first. With the error code a failed lookup does not throw; the open below reports it.
  if (std::filesystem::is_directory(file, error)) throw std::invalid_argument("the script " + file.string() + " is a directory");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot read the script " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file makes the insertion above set failbit on text, not on in, so it passes and gives
  // a script without actions.
  if (in.bad()) throw std::invalid_argument("cannot read the script " + file.string());
  return parse_play_script(text.str());
}

}  // namespace vantorel::app
