/*
 * Turns GPX text into points stamped with seconds since the first one, and interpolates a position
 * between them. load reads the whole file and hands its text to parse, which takes coordinates
 * through the number helpers and times through parse_iso8601, then makes the times relative in a
 * second pass, once it knows whether the track is timed. Errors gain context on the way out: parse
 * adds the line, load the file name. at relies on parse having left at least one point, in
 * non-decreasing time order.
 */
#include "platform/location/gpx_track.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <pugixml.hpp>

#include "engine/decimal_number.hpp"

namespace vantorel::platform {

namespace {

// "line 12" for an element, counted in the text it was read from.
std::string place_of(const pugi::xml_node& node, const std::string& text) {
  // The offset counts in pugixml's own buffer, which can differ from the text after an encoding
  // conversion, so one that falls outside the text is not used for counting.
  const std::ptrdiff_t offset = node.offset_debug();
  if (offset < 0 || static_cast<std::size_t>(offset) > text.size()) return "a point";
  const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
  return "line " + std::to_string(line);
}

// A number of the point: the attribute or child element `name`, within [low, high].
double point_number(const std::string& where, const char* name, std::string_view value, double low, double high) {
  return engine::require_decimal(value, low, high, "GPX " + where + ": " + name);
}

double attribute_number(const pugi::xml_node& point, const std::string& where, const char* name, double low,
                        double high) {
  const pugi::xml_attribute a = point.attribute(name);
  // A missing attribute would read as an empty value; testing the handle first tells it apart from
  // a malformed number.
  if (!a) throw std::runtime_error("GPX " + where + ": point without " + name);
  return point_number(where, name, a.value(), low, high);
}

// `count` digits at `at`, as a number; nullopt when any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

[[noreturn]] void not_a_time(std::string_view text) {
  throw std::runtime_error("\"" + std::string(text) +
                           "\" is not an ISO 8601 time such as 2024-05-01T10:00:00Z or 2024-05-01T12:00:00.5+02:00");
}

}  // namespace

double parse_iso8601(const std::string& text) {
  // YYYY-MM-DDThh:mm:ss, an optional fraction, then Z or +hh:mm / -hh:mm.
  const std::string_view t = text;
  const auto year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
  const auto hour = digits(t, 11, 2), minute = digits(t, 14, 2), whole_second = digits(t, 17, 2);
  // The digit tests must come first: the seconds field is found only when the text has at least 19
  // characters, and that keeps the reads of t[4] to t[16] in range.
  if (!year || !month || !day || !hour || !minute || !whole_second || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
      t[13] != ':' || t[16] != ':')
    not_a_time(t);
  std::size_t at = 19;
  double second = *whole_second;
  if (at < t.size() && t[at] == '.') {
    double scale = 0.1;
    std::size_t end = at + 1;
    // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01.
    for (; end < t.size() && t[end] >= '0' && t[end] <= '9'; ++end, scale /= 10.0) second += (t[end] - '0') * scale;
    // A dot needs at least one digit after it.
    if (end == at + 1) not_a_time(t);
    at = end;
  }
  int offset_minutes = 0;
  const std::string_view zone = t.substr(std::min(at, t.size()));
  // An empty rest fails the size test below, so a time without a zone is refused rather than taken
  // as UTC.
  if (zone != "Z") {
    const auto zh = digits(zone, 1, 2), zm = digits(zone, 4, 2);
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !zh || !zm || *zh > 23 ||
        *zm > 59)
      not_a_time(t);
    // Local time runs ahead of UTC by this much, so it is subtracted at the end: 12:00:00+02:00
    // has 120 minutes and becomes 10:00:00 UTC.
    offset_minutes = (zone[0] == '+' ? 1 : -1) * (*zh * 60 + *zm);
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                            std::chrono::day{static_cast<unsigned>(*day)}};
  // A leap second (60) is allowed.
  if (!date.ok() || *hour > 23 || *minute > 59 || *whole_second > 60)
    throw std::runtime_error("ISO 8601 time out of range: " + text);
  const double days = static_cast<double>(sys_days{date}.time_since_epoch().count());
  // A second of 60 gives the same value as the first second of the next minute.
  return days * 86400.0 + *hour * 3600.0 + *minute * 60.0 + second - offset_minutes * 60.0;
}

gpx_track gpx_track::parse(const std::string& text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) throw std::runtime_error(std::string("GPX is not well-formed XML: ") + parsed.description());
  if (std::string(doc.document_element().name()) != "gpx") throw std::runtime_error("not a GPX document");

  gpx_track track;
  std::vector<double> times;
  std::size_t untimed = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("/gpx/trk/trkseg/trkpt")) {
    const pugi::xml_node point = found.node();
    const std::string where = place_of(point, text);
    track_point p;
    p.latitude = attribute_number(point, where, "lat", -90.0, 90.0);
    p.longitude = attribute_number(point, where, "lon", -180.0, 180.0);
    // From the Dead Sea shore to well above any airliner.
    if (const pugi::xml_node ele = point.child("ele"))
      p.elevation = point_number(place_of(ele, text), "ele", ele.text().get(), -1000.0, 100000.0);
    if (const pugi::xml_node time = point.child("time")) {
      try {
        times.push_back(parse_iso8601(time.text().get()));
      } catch (const std::exception& e) {
        // parse_iso8601 knows only the time's own text, so the line is added here.
        throw std::runtime_error("GPX " + place_of(time, text) + ": time " + e.what());
      }
    } else {
      ++untimed;
    }
    track.points_.push_back(p);
  }
  if (track.points_.empty()) throw std::runtime_error("GPX track without points");
  if (untimed != 0 && !times.empty()) throw std::runtime_error("GPX track with and without times");
  // Times become offsets from the first point: 10:00:00 and 10:00:04 give 0 and 4. Equal
  // neighbours pass; only a smaller time than the previous point's is refused.
  for (std::size_t i = 0; i < track.points_.size(); ++i) {
    const double t = times.empty() ? static_cast<double>(i) : times[i] - times.front();
    if (i > 0 && t < track.points_[i - 1].seconds) throw std::runtime_error("GPX track goes back in time");
    track.points_[i].seconds = t;
  }
  return track;
}

gpx_track gpx_track::load(const std::filesystem::path& file) {
  std::error_code error;
  // Some systems open a folder as a stream and fail only on reading, so it is refused by name
  // first. A file that does not exist passes this test and fails at the open below.
  if (std::filesystem::is_directory(file, error)) throw std::runtime_error("the GPX file " + file.string() + " is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open GPX file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return parse(text.str());
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

track_point gpx_track::at(double seconds) const {
  // Also a time that is not a number gives the first point, never one past the end.
  if (!(seconds > points_.front().seconds)) return points_.front();
  // After this test the time lies strictly between the first and last points, so the search below
  // can return neither the beginning nor the end, and both neighbours exist.
  if (seconds >= points_.back().seconds) return points_.back();
  // The first point later than `seconds`; the one before it is at or before.
  const auto later = std::upper_bound(points_.begin(), points_.end(), seconds,
                                      [](double s, const track_point& p) { return s < p.seconds; });
  const track_point& b = *later;
  const track_point& a = *(later - 1);
  const double span = b.seconds - a.seconds;
  // With points at 10 s and 14 s, 11 s gives 0.25. Where several points share a time, a is the
  // last of them, so the position jumps there instead of dividing by zero.
  const double f = span > 0.0 ? (seconds - a.seconds) / span : 1.0;
  track_point p;
  p.latitude = a.latitude + (b.latitude - a.latitude) * f;
  p.longitude = a.longitude + (b.longitude - a.longitude) * f;
  p.elevation = a.elevation + (b.elevation - a.elevation) * f;
  p.seconds = seconds;
  return p;
}

}  // namespace vantorel::platform
