// A GPX track read into timed points, and the position along it at any time since its first point
// (linear between points; the first point before the track, the last after it).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantorel::platform {

struct track_point {
  double latitude = 0.0;
  double longitude = 0.0;
  double elevation = 0.0;
  double seconds = 0.0;  // since the first point of the track
};

class gpx_track {
public:
  // Reads every trkpt of every track segment, in document order. Points carry their <time> (ISO
  // 8601, UTC); a track without any times is taken as one point a second. Throws when the text is
  // not GPX, holds no point, mixes timed and untimed points or goes back in time, and when a number
  // or time is not of its form or out of range, naming it and its line.
  static gpx_track parse(const std::string& text);
  static gpx_track load(const std::filesystem::path& file);

  const std::vector<track_point>& points() const { return points_; }
  double duration() const { return points_.back().seconds; }
  track_point at(double seconds) const;

private:
  std::vector<track_point> points_;
};

// Seconds since 1970-01-01 UTC of an ISO 8601 time such as "2024-05-01T10:00:00Z" or
// "2024-05-01T10:00:00.5+02:00" (digits exactly where they stand). Throws on any other form.
double parse_iso8601(const std::string& text);

}  // namespace vantorel::platform
