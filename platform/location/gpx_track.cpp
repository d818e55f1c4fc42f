#include "platform/location/gpx_track.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace vantorel::platform {

namespace {

double attribute_number(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) throw std::runtime_error(std::string("GPX point without ") + name);
  const std::string text = a.value();
  std::size_t used = 0;
  const double value = std::stod(text, &used);
  if (used != text.size()) throw std::runtime_error("GPX " + std::string(name) + " is not a number: " + text);
  return value;
}

}  // namespace

double parse_iso8601(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0.0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%n", &year, &month, &day, &hour, &minute, &second, &used) != 6)
    throw std::runtime_error("not an ISO 8601 time: " + text);
  const std::string zone = text.substr(static_cast<std::size_t>(used));
  int offset_minutes = 0;
  if (zone != "Z") {
    int zh = 0, zm = 0;
    char sign = 0;
    int zone_used = 0;
    if (std::sscanf(zone.c_str(), "%c%2d:%2d%n", &sign, &zh, &zm, &zone_used) != 3 || (sign != '+' && sign != '-') ||
        zone_used != static_cast<int>(zone.size()))
      throw std::runtime_error("ISO 8601 time without a zone: " + text);
    offset_minutes = (sign == '+' ? 1 : -1) * (zh * 60 + zm);
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok() || hour > 23 || minute > 59 || second < 0.0 || second >= 61.0)
    throw std::runtime_error("ISO 8601 time out of range: " + text);
  const double days = static_cast<double>(sys_days{date}.time_since_epoch().count());
  return days * 86400.0 + hour * 3600.0 + minute * 60.0 + second - offset_minutes * 60.0;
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
    track_point p;
    p.latitude = attribute_number(point, "lat");
    p.longitude = attribute_number(point, "lon");
    if (p.latitude < -90.0 || p.latitude > 90.0 || p.longitude < -180.0 || p.longitude > 180.0)
      throw std::runtime_error("GPX point outside the globe");
    if (const pugi::xml_node ele = point.child("ele")) p.elevation = std::stod(ele.text().as_string("0"));
    if (const pugi::xml_node time = point.child("time"))
      times.push_back(parse_iso8601(time.text().as_string()));
    else
      ++untimed;
    track.points_.push_back(p);
  }
  if (track.points_.empty()) throw std::runtime_error("GPX track without points");
  if (untimed != 0 && !times.empty()) throw std::runtime_error("GPX track with and without times");
  for (std::size_t i = 0; i < track.points_.size(); ++i) {
    const double t = times.empty() ? static_cast<double>(i) : times[i] - times.front();
    if (i > 0 && t < track.points_[i - 1].seconds) throw std::runtime_error("GPX track goes back in time");
    track.points_[i].seconds = t;
  }
  return track;
}

gpx_track gpx_track::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open GPX file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

track_point gpx_track::at(double seconds) const {
  if (seconds <= points_.front().seconds) return points_.front();
  if (seconds >= points_.back().seconds) return points_.back();
  // The first point later than `seconds`; the one before it is at or before.
  const auto later = std::upper_bound(points_.begin(), points_.end(), seconds,
                                      [](double s, const track_point& p) { return s < p.seconds; });
  const track_point& b = *later;
  const track_point& a = *(later - 1);
  const double span = b.seconds - a.seconds;
  const double f = span > 0.0 ? (seconds - a.seconds) / span : 1.0;
  track_point p;
  p.latitude = a.latitude + (b.latitude - a.latitude) * f;
  p.longitude = a.longitude + (b.longitude - a.longitude) * f;
  p.elevation = a.elevation + (b.elevation - a.elevation) * f;
  p.seconds = seconds;
  return p;
}

}  // namespace vantorel::platform
